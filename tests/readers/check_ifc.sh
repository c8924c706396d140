#!/usr/bin/env bash
# Writes the IFC of the default beam and of beams with hostile marks through brenvik-cli and
# has web-ifc read each one. Usage: check_ifc.sh BRENVIK_CLI
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -d $here/node_modules/web-ifc ]]; then
    (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

long=$(printf 'Zid-č%.0s' {1..12}) # 60 characters, the longest mark
marks=("BV-1" "O'1" 'a\b' '"quoted"' $'prvi red\ndrugi red' "Ω" "中" "$long")
i=0
for mark in "${marks[@]}"; do
    file=$out/beam$i.ifc
    "$cli" --mark "$mark" --ifc "$file" >/dev/null
    # A line break of a mark is read as a blank.
    node "$here/check_ifc.mjs" "$file" --bars 176 --box 5600,250,3000 --mark "${mark//$'\n'/ }"
    i=$((i + 1))
done

# A beam anchored with U-loops (support width 150 mm: 5300 mm long, 180 bars).
"$cli" --t 15 --ifc "$out/loops.ifc" >/dev/null
node "$here/check_ifc.mjs" "$out/loops.ifc" --bars 180 --box 5300,250,3000 --mark "BV-1"

# Project data: the project's name on IfcProject, the engineer as the owner history's person.
"$cli" --project "Most ~ Sava 'A'" --engineer "Ana Horvat-Šarić" --ifc "$out/project.ifc" >/dev/null
node "$here/check_ifc.mjs" "$out/project.ifc" --bars 176 --box 5600,250,3000 --mark "BV-1" \
    --project "Most ~ Sava 'A'" --person "Ana Horvat-Šarić"
