#!/usr/bin/env bash
# Writes the IFC of one case through brenvik-cli and has web-ifc read it. Each case is its own
# test, so they run side by side. Usage: check_ifc.sh BRENVIK_CLI CASE
# CASE: mark0 ... mark7 (the default beam with ordinary and hostile marks), loops, project,
# covers (a list of beams through the batch, every bar at least the cover inside every face).
set -euo pipefail
cli=$1
case=$2
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -d $here/node_modules/web-ifc ]]; then
    echo "web-ifc is missing: run scripts/setup.sh --tests" >&2
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
file=$out/beam.ifc

long=$(printf 'Zid-č%.0s' {1..12}) # 60 characters, the longest mark
marks=("BV-1" "O'1" 'a\b' '"quoted"' $'prvi red\ndrugi red' "Ω" "中" "$long")
case $case in
mark[0-7])
    mark=${marks[${case#mark}]}
    "$cli" --mark "$mark" --ifc "$file" >/dev/null
    # A line break of a mark is read as a blank.
    node "$here/check_ifc.mjs" "$file" --bars 176 --box 5600,250,3000 --mark "${mark//$'\n'/ }"
    ;;
loops)
    # A beam anchored with U-loops (support width 150 mm: 5300 mm long, 180 bars).
    "$cli" --t 15 --ifc "$file" >/dev/null
    node "$here/check_ifc.mjs" "$file" --bars 180 --box 5300,250,3000 --mark "BV-1"
    ;;
project)
    # Project data: the project's name on IfcProject, the engineer as the owner history's person.
    "$cli" --project "Most ~ Sava 'A'" --engineer "Ana Horvat-Šarić" --ifc "$file" >/dev/null
    node "$here/check_ifc.mjs" "$file" --bars 176 --box 5600,250,3000 --mark "BV-1" \
        --project "Most ~ Sava 'A'" --person "Ana Horvat-Šarić"
    ;;
covers)
    # Light and heavy, short and long, loops and legs cut short by the room, loads hung from
    # the bottom, odd widths and covers whose dimensions are no whole centimetres, bars lapped
    # within stock lengths (K, L: the tie and both meshes).
    printf '%s\n' 'mark,ln,h,b,t,cnom,gk,qk,load,exposure' \
        'A,5,3,25,30,3,40,25,top,XC1' 'B,5,3,25,15,3,40,25,top,XC1' \
        'C,0.56,1.23,46.5,15.4,2.4,163.28,825.47,top,XC1' \
        'D,0.71,0.58,57.2,34.4,4.8,1.01,2.32,bottom,XC1' 'E,8,2.5,25.5,30,3.3,40,25,bottom,XC3' \
        'F,5,3,25,30,3,1500,1000,top,X0' 'G,1.33,0.68,60,37,3,905,137,top,XC1' \
        'H,12,6,33.7,45,4.5,300,100,bottom,XD1' 'I,3,4,41.3,22,3.7,800,300,top,XS2' \
        'J,2,1.5,19.3,20,2.1,20,10,top,XC2' 'K,14,6,30,40,3,60,30,top,XC1' \
        'L,30,12.5,40,60,3,200,25,bottom,XC1' >"$out/list.csv"
    "$cli" --batch "$out/list.csv" --out "$out" --ifc >/dev/null 2>&1 || true
    # Each row's box and cover in millimetres: L = ln + 2 t, b, h.
    tail -n +2 "$out/list.csv" | while IFS=, read -r mark ln h b t cnom gk qk load exposure; do
        box=$(awk -v ln="$ln" -v h="$h" -v b="$b" -v t="$t" \
            'BEGIN { printf "%.1f,%.1f,%.1f", ln * 1000 + 2 * t * 10, b * 10, h * 1000 }')
        cover=$(awk -v c="$cnom" 'BEGIN { printf "%.1f", c * 10 }')
        mass=$("$cli" --ln "$ln" --h "$h" --b "$b" --t "$t" --cnom "$cnom" --gk "$gk" --qk "$qk" \
            --load "$load" --exposure "$exposure" --json |
            node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).Results.SteelMass))')
        node "$here/check_ifc.mjs" "$out/$mark.ifc" --box "$box" --cover "$cover" --mark "$mark" \
            --mass "$mass"
    done
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
