#!/usr/bin/env bash
# Sets up, builds and runs every test:
#  1. the layout of every tracked C++ file, as .clang-format gives it;
#  2. the test suite, built with warnings as errors;
#  3. the installation: program, desktop entry and icon in a scratch prefix;
#  4. the same test suite under AddressSanitizer and UndefinedBehaviorSanitizer;
#  5. the file layer's fuzzers over their committed corpora, for a short time;
#  6. the benchmark, once, so that it keeps working (its figures are printed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The program's users run it under a Turkish locale, as a Turkish desktop
# sets it (LANG, no LC_ variable over it); so do the builds and the tests.
for variable in $(compgen -e | grep '^LC_' || true); do unset "$variable"; done
export LANG=tr_TR.UTF-8
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Every test runs here: one that needs what the machine lacks (LibreOffice,
# Apache POI, a mount namespace of its own) fails rather than skips.
export NOTHESAP_NO_SKIP=1
jobs=$(nproc)

echo "== format"
# The version that laid the tree out: another lays some lines out otherwise.
format=clang-format-14
command -v "$format" >/dev/null || { echo "$format is not installed" >&2; exit 1; }
mapfile -d '' -t sources < <(git -C "$root" ls-files -z -- '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || { echo "git lists no C++ file in $root" >&2; exit 1; }
unformatted=()
for source in "${sources[@]}"; do
  "$format" "$root/$source" | cmp -s - "$root/$source" || unformatted+=("$source")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not laid out as .clang-format says ($format -i fixes them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#sources[@]} C++ files laid out as .clang-format says"

echo "== tests"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOTHESAP_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

echo "== installation"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for installed in bin/nothesap share/applications/nothesap.desktop share/icons/hicolor/scalable/apps/nothesap.svg; do
  [ -e "$prefix/$installed" ] || { echo "not installed: $installed" >&2; exit 1; }
done
echo "installed: program, desktop entry, icon"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOTHESAP_WERROR=ON -DNOTHESAP_SANITIZE=ON >/dev/null
cmake --build "$asan" -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$asan" --output-on-failure -j"$jobs"

echo "== fuzzing the file layer"
"$root/fuzz/run.sh" "$root/build-fuzz" "${NOTHESAP_FUZZ_SECONDS:-60}"

echo "== benchmark"
"$build/bench/nothesap_bench"
