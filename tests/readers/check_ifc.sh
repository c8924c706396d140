#!/usr/bin/env bash
# Writes the IFC of one case through brenvik-cli and has web-ifc read it. Each case is its own
# test, so they run side by side. Usage: check_ifc.sh BRENVIK_CLI CASE [PROJECT_IFC]
# CASE: mark0 ... mark9 (the default beam with ordinary and hostile marks), loops, project,
# covers (a list of beams through the batch, both schemas, every bar at least the cover inside
# every face), and the sweep in either schema, ifc2x3_NAME or ifc4_NAME with NAME one of tall,
# long, thin, thick, loops, bottom, failing, most (8800 bars), project, seeded (beams drawn from a
# fixed seed), projectN (a project's file of N beams in a row, written by PROJECT_IFC, the
# tests' own writer: tests/readers/project_ifc.cpp).
set -euo pipefail
cli=$1
case=$2
writer=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -d $here/node_modules/web-ifc ]]; then
    echo "web-ifc is missing: run scripts/setup.sh --tests" >&2
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
file=$out/beam.ifc

# Designs a beam with the given options, writes its model in the schema (IFC2X3 or IFC4) and
# checks it against what the design's JSON says: the box, the cover, the bars, the schedule's
# steel and the status, listing the sets it finds. Further checker options follow a "--" after
# the field options.
check_beam() {
    local schema=$1
    shift
    local fields=() extra=()
    while (($#)) && [[ $1 != -- ]]; do
        fields+=("$1")
        shift
    done
    (($#)) && shift && extra=("$@")
    local option=--ifc
    [[ $schema == IFC4 ]] && option=--ifc4
    local json
    json=$("$cli" "${fields[@]}" "$option" "$file" --json)
    local facts
    facts=$(node -e '
        const d = JSON.parse(require("fs").readFileSync(0, "utf8"));
        const r = d.Results, i = d.Input;
        console.log([`${r.Ltot},${i.B},${i.H}`, i.Cnom, d.BarCount, r.SteelMass,
            d.AllChecksOk ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA"].join("\t"));' <<<"$json")
    local box cover bars steel status
    IFS=$'\t' read -r box cover bars steel status <<<"$facts"
    node "$here/check_ifc.mjs" "$file" --schema "$schema" --box "$box" --cover "$cover" \
        --bars "$bars" --steel "$steel" --status "$status" --list 1 "${extra[@]}"
}

long=$(printf 'Zid-č%.0s' {1..12}) # 60 characters, the longest mark
marks=("BV-1" "O'1" 'a\b' '"quoted"' $'prvi red\ndrugi red' "Ω" "中" "$long" 'A_{1}~a%'
    'x^{2}*{b}|c}~~')
case $case in
mark[0-9])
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
    "$cli" --batch "$out/list.csv" --out "$out" --ifc --ifc4 >/dev/null 2>&1 || true
    # Each row's box and cover in millimetres: L = ln + 2 t, b, h.
    tail -n +2 "$out/list.csv" | while IFS=, read -r mark ln h b t cnom gk qk load exposure; do
        box=$(awk -v ln="$ln" -v h="$h" -v b="$b" -v t="$t" \
            'BEGIN { printf "%.1f,%.1f,%.1f", ln * 1000 + 2 * t * 10, b * 10, h * 1000 }')
        cover=$(awk -v c="$cnom" 'BEGIN { printf "%.1f", c * 10 }')
        steel=$("$cli" --ln "$ln" --h "$h" --b "$b" --t "$t" --cnom "$cnom" --gk "$gk" --qk "$qk" \
            --load "$load" --exposure "$exposure" --json |
            node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).Results.SteelMass))')
        node "$here/check_ifc.mjs" "$out/$mark.ifc" --box "$box" --cover "$cover" --mark "$mark" \
            --steel "$steel"
        node "$here/check_ifc.mjs" "$out/${mark}_ifc4.ifc" --schema IFC4 --box "$box" \
            --cover "$cover" --mark "$mark" --steel "$steel"
    done
    ;;
ifc2x3_* | ifc4_*)
    schema=IFC2X3
    [[ $case == ifc4_* ]] && schema=IFC4
    case ${case#*_} in
    tall) check_beam $schema --ln 2 --h 6 ;;
    long) check_beam $schema --ln 12 --h 4.5 ;;
    thin) check_beam $schema --b 15 ;;
    thick) check_beam $schema --b 80 --concrete C40/50 -- --concrete C40/50 ;;
    loops) check_beam $schema --t 15 ;;
    bottom) check_beam $schema --load bottom --exposure XD1 --cnom 5.5 ;;
    failing) check_beam $schema --b 10 --cnom 2 --gk 1500 --qk 1000 -- --status "NE ZADOVOLJAVA" ;;
    most)
        # The most bars the input allows.
        check_beam $schema --ln 100 --h 50 --t 1000 --b 500 --cnom 1 --dg 4 --gamma-s 0.5 \
            --gamma-c 10 --concrete C20/25 --gk 13890
        ;;
    project)
        check_beam $schema --project "Most ~ Sava 'A'" --client "Grad Zagreb" \
            --engineer "Ana Horvat-Šarić" --revision B --date 2026-03-05 -- \
            --project "Most ~ Sava 'A'" --longname "Most ~ Sava 'A', investitor: Grad Zagreb" \
            --phase "revizija B, 2026-03-05" --person "Ana Horvat-Šarić"
        ;;
    seeded)
        # Beams drawn over the input's domain from a fixed seed; a refused one is drawn again.
        RANDOM=2511
        checked=0
        for ((tries = 0; checked < 6 && tries < 100; tries++)); do
            ln=$((1 + RANDOM % 15)).$((RANDOM % 10))
            h=$(awk -v ln="$ln" -v f=$((RANDOM % 100)) 'BEGIN { printf "%.2f", ln * (0.35 + f / 100) }')
            fields=(--mark "S$checked" --ln "$ln" --h "$h" --b $((15 + RANDOM % 50))
                --t $((15 + RANDOM % 40)) --cnom "$((2 + RANDOM % 4)).$((RANDOM % 10))"
                --gk $((10 + RANDOM % 400)) --qk $((RANDOM % 200)))
            ((RANDOM % 2)) && fields+=(--load bottom)
            if ! "$cli" "${fields[@]}" >/dev/null 2>&1; then
                continue
            fi
            check_beam $schema "${fields[@]}"
            checked=$((checked + 1))
        done
        ((checked == 6)) || { echo "only $checked beams accepted" >&2; exit 1; }
        ;;
    project[0-9]*)
        # Every beam where it should stand in the row, each bar inside its own beam, each beam
        # with its own sets and status; among them satisfied and failing designs.
        [[ -x $writer ]] || { echo "the project's writer is missing" >&2; exit 1; }
        "$writer" $schema "${case#*_project}" "$file" "$out/beams.json"
        grep -q '"status":"ZADOVOLJAVA"' "$out/beams.json"
        grep -q '"status":"NE ZADOVOLJAVA"' "$out/beams.json"
        node "$here/check_ifc.mjs" "$file" --schema $schema --beams "$out/beams.json" \
            --project "Most ~ Sava 'A'" --person "Ana Horvat-Šarić"
        ;;
    *)
        echo "unknown case $case" >&2
        exit 2
        ;;
    esac
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
