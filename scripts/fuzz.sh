#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) in
# build-fuzz/ when needed and runs one of them for the given minutes on its seeds.
#   scripts/fuzz.sh TARGET MINUTES      TARGET: directives, reflections, mtz or structures
# The committed seeds (fuzz/corpus/TARGET/) are read and never written; the inputs the fuzzer
# finds worth keeping go to build-fuzz/corpus/TARGET/. An input that crashes the target, hangs
# (10 s), leaks or takes more than 2 GB goes to fuzz/crashers/TARGET/, where the test suite
# replays it (a seed that still fails is not copied there). The run goes on after such an input,
# so one run collects them all.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh directives|reflections|mtz|structures MINUTES"
target=${1:?$usage}
minutes=${2:?$usage}
case $target in
  directives | reflections | mtz | structures) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[[ $minutes =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }

root=$PWD
build=$root/build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DKET_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j4

crashers=$root/fuzz/crashers/$target
corpus=$build/corpus/$target
work=$build/work/$target
mkdir -p "$crashers" "$corpus" "$work"
# The scratch files of the target's processes go to the work directory.
cd "$work"
status=0
"$build/fuzz/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
  -dict="$root/fuzz/$target.dict" \
  -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
  -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -close_fd_mask=3 -artifact_prefix="$crashers/" -print_final_stats=1 \
  2>&1 | tee "$build/fuzz-$target.log" || status=$?
rm -rf "$work"/scratch-* "$work"/fuzz-*.log
# A seed that still crashes is known already: only new inputs are kept.
for crasher in "$crashers"/*; do
  for seed in "$root/fuzz/corpus/$target"/*; do
    if cmp -s "$crasher" "$seed"; then rm -f "$crasher"; break; fi
  done
done
echo "crashers of $target: $(find "$crashers" -type f | wc -l) in fuzz/crashers/$target/"
exit "$status"
