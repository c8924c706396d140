#!/usr/bin/env bash
# The desktop opens a .brenvik file with the program: the registration that run.sh makes, for a
# user of their own, then xdg-open on a beam file starts the registered program with that file.
# The program is a stand-in that writes down its arguments. Skipped (77) without xdg-utils.
set -euo pipefail
root=${1:?source folder}
if ! command -v xdg-open >/dev/null 2>&1 || ! command -v gio >/dev/null 2>&1; then
    echo "xdg-open or gio missing: skipped"
    exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
mkdir -p "$XDG_CONFIG_HOME"
# A desktop that opens files through GIO, reading the shared MIME database and mimeapps.list.
export XDG_CURRENT_DESKTOP=GNOME DISPLAY=${DISPLAY:-:0}
unset XDG_DATA_DIRS

program="$home/bin dir/brenvik"
mkdir -p "$(dirname "$program")"
cat >"$program" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" >"$home/arguments"
STANDIN
chmod +x "$program"

bash "$root/scripts/register-desktop.sh" "$program"
beam="$home/beam files/Zid A.brenvik"
mkdir -p "$(dirname "$beam")"
printf '{"Input":{"Mark":"ZID-A"}}\n' >"$beam"

type=$(gio info -a standard::content-type "$beam" | sed -n 's/.*standard::content-type: //p')
if [[ $type != application/x-brenvik ]]; then
    echo "the file's type is '$type', not application/x-brenvik"
    exit 1
fi
xdg-open "$beam"
for _ in $(seq 50); do
    [[ -s $home/arguments ]] && break
    sleep 0.1
done
if [[ ! -s $home/arguments ]]; then
    echo "xdg-open did not start the program"
    exit 1
fi
if [[ $(cat "$home/arguments") != "$beam" ]]; then
    echo "the program was given '$(cat "$home/arguments")', not '$beam'"
    exit 1
fi
echo "xdg-open started the program with the file"
