#!/usr/bin/env bash
# Sets up, builds and runs the program on the default beam. Only the window and the
# command-line program are built, with the tests' settings, so neither build redoes the other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_WERROR=ON \
    -DBRENVIK_TESTS=OFF -DBRENVIK_BENCH=OFF
cmake --build "$root/build" --target brenvik brenvik-cli
if [[ -x "$root/build/app/brenvik" ]]; then
    # Double-clicking a .brenvik file opens it in this build's window.
    bash "$root/scripts/register-desktop.sh" "$root/build/app/brenvik" || true
    exec "$root/build/app/brenvik" "$@"
fi
"$root/build/cli/brenvik-cli"
"$root/build/cli/brenvik-cli" --schedule
