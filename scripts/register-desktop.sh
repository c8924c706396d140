#!/usr/bin/env bash
# Makes the desktop open .brenvik files with the program, for this user only: a desktop entry
# and the MIME type application/x-brenvik under XDG_DATA_HOME. Each desktop tool is used only
# where it exists, and none of them failing stops the caller.
# Usage: register-desktop.sh PROGRAM
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?program}
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/mime/packages" || exit 0

# The entry starts this build's program: quoted, with the characters a desktop entry escapes
# inside quotes (\ " ` $) preceded by a backslash, and every backslash then written doubled.
quoted=$(printf '%s' "$program" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g')
while IFS= read -r line; do
    if [[ $line == *@BRENVIK@* ]]; then
        line="${line%%@BRENVIK@*}\"$quoted\"${line#*@BRENVIK@}"
    fi
    printf '%s\n' "$line"
done <"$root/share/applications/brenvik.desktop" >"$data/applications/brenvik.desktop" || exit 0
cp "$root/share/mime/packages/brenvik.xml" "$data/mime/packages/brenvik.xml" || exit 0

if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$data/mime" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$data/applications" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default brenvik.desktop application/x-brenvik >/dev/null 2>&1 || true
fi
exit 0
