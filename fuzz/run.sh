#!/usr/bin/env bash
# Builds the file layer's fuzzers with clang in BUILD_DIR and runs each over a
# copy of its seed corpus (new inputs stay out of the repository), the
# given SECONDS shared between them: first every seed is replayed, then the
# fuzzer mutates them.
#   fuzz/run.sh BUILD_DIR [SECONDS]        (default 60 seconds)
# Exits non-zero when a fuzzer finds a crash, a leak, a hang or an input
# using too much memory; the input that did it is kept in BUILD_DIR/fuzz-artifacts/.
# NOTHESAP_SOURCE_DIR, when set, names the CMake source tree to configure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${NOTHESAP_SOURCE_DIR:-$(dirname "$here")}
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}

cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOTHESAP_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target xls_reader_fuzz compoundfile_fuzz

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run TARGET LOG INPUT ARGUMENTS...: one run of a fuzzer, stopping the script
# when it fails; INPUT says where the input that failed is then.
run() {
  local target=$1 log=$2 input=$3 status=0
  shift 3
  # A directory that passes the bounds is read within a second; five is the
  # most that any input may take, under the sanitizers.
  "$build/fuzz/$target" "$@" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix="$artifacts/$target-" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "$target failed (exit $status); the input is $input" >&2
    exit "$status"
  fi
}

# fuzz TARGET CORPUS MAX_LEN: one fuzzer over a copy of fuzz/corpus/CORPUS.
fuzz() {
  local target=$1 corpus=$2 max_len=$3
  local log="$build/$target.log"
  mkdir -p "$scratch/$corpus"
  cp "$here/corpus/$corpus"/* "$scratch/$corpus"/
  run "$target" "$log" "in $artifacts/" "$scratch/$corpus" -max_total_time="$(( (seconds + 1) / 2 ))" -max_len="$max_len" \
    -print_final_stats=1
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" || true
  echo "$target: no failure in $(( (seconds + 1) / 2 )) seconds"
}

fuzz xls_reader_fuzz xls 65536
# No input grows past MAX_LEN, so none reaches the size limit of a file
# (xls::maxFileSize, 8 MiB); a workbook padded to a byte past it is replayed
# on its own: readBook refuses it, while the compound file and its stream,
# read on their own, take it.
past_limit="$build/past-the-size-limit.xls"
cp "$here/corpus/xls/ours-three-sheets.xls" "$past_limit"
truncate -s $(( 8 * 1024 * 1024 + 1 )) "$past_limit"
run xls_reader_fuzz "$build/xls_reader_fuzz-past-the-size-limit.log" "$past_limit" "$past_limit"
echo "xls_reader_fuzz: a file past the size limit is refused"
fuzz compoundfile_fuzz compoundfile 4096
