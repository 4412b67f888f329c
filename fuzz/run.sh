#!/usr/bin/env bash
# Builds the .xls reader's fuzzer with clang in BUILD_DIR and runs it over a
# copy of the seed corpus (new inputs stay out of the repository) for SECONDS.
#   fuzz/run.sh BUILD_DIR [SECONDS]        (default 60 seconds)
# Exits non-zero when the fuzzer finds a crash, a leak, a hang or an input
# using too much memory; the input that did it is kept in BUILD_DIR/fuzz-artifacts/.
# NOTHESAP_SOURCE_DIR, when set, names the CMake source tree to configure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${NOTHESAP_SOURCE_DIR:-$(dirname "$here")}
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}

cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOTHESAP_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target xls_reader_fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$here"/corpus/xls/* "$corpus"/
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

status=0
log="$build/fuzz.log"
"$build/fuzz/xls_reader_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log" >&2
  echo "xls_reader_fuzz failed (exit $status); the input is in $artifacts/" >&2
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
echo "xls_reader_fuzz: no failure in $seconds seconds"
