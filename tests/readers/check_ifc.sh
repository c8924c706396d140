#!/usr/bin/env bash
# Writes the IFC of one case through brenvik-cli and has web-ifc read it. Each case is its own
# test, so they run side by side. Usage: check_ifc.sh BRENVIK_CLI CASE
# CASE: mark0 ... mark7 (the default beam with ordinary and hostile marks), loops, project.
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
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
