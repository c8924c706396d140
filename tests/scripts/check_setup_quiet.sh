#!/usr/bin/env bash
# The set-up run again on a machine that has everything: it must print nothing and call no
# package manager. The package managers are replaced by stand-ins that only record a call.
# Usage: check_setup_quiet.sh SOURCE_DIR
set -euo pipefail
root=$1
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
for tool in apt-get apt sudo npm; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$shim" > "$shim/$tool"
    chmod +x "$shim/$tool"
done
status=0
for mode in "" --tests; do
    out=$(PATH="$shim:$PATH" bash "$root/scripts/setup.sh" $mode 2>&1) || status=1
    if [[ -n $out ]]; then
        echo "setup.sh $mode printed: $out"
        status=1
    fi
done
if [[ -s $shim/calls ]]; then
    echo "setup.sh called a package manager:"
    cat "$shim/calls"
    status=1
fi
exit $status
