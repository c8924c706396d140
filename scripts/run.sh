#!/usr/bin/env bash
# Sets up, builds and runs the program on the default beam.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build"
if [[ -x "$root/build/app/brenvik" ]]; then
    exec "$root/build/app/brenvik" "$@"
fi
"$root/build/cli/brenvik-cli"
"$root/build/cli/brenvik-cli" --schedule
