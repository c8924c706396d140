#!/usr/bin/env bash
# Sets up, builds and runs every test: once as released (warnings as errors), once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --tests
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_WERROR=ON \
    -DBRENVIK_TESTS=ON -DBRENVIK_BENCH=ON
cmake --build "$root/build" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRENVIK_WERROR=ON \
    -DBRENVIK_SANITIZE=ON -DBRENVIK_TESTS=ON -DBRENVIK_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# The fuzz targets, built with clang's libFuzzer; each runs for a short fixed time.
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRENVIK_FUZZ=ON -DBRENVIK_WERROR=ON
cmake --build "$root/build-fuzz" -j "$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure
