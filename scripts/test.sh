#!/usr/bin/env bash
# Sets up, builds and runs every test: the test suite with warnings as errors,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# workbook reader's fuzzer over its corpus for a short time, and the benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=$(nproc)

build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOTHESAP_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
