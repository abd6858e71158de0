#!/usr/bin/env bash
# Runs two builds of ketora on every bundled example and compares every file each run leaves,
# byte for byte, except for the clock and the installation: lines that carry the time or date of
# the run, the processor or elapsed time it took, or the path of the program's installation, are
# compared with those masked. Used to show that a change of the code's shape leaves the output
# unchanged.
#   scripts/compare_examples.sh REFERENCE_PROGRAM [PROGRAM]   (PROGRAM defaults to build/ketora)
set -euo pipefail
cd "$(dirname "$0")/.."

reference=$(realpath "$1")
program=$(realpath "${2:-build/ketora}")
reference_dir=$(dirname "$reference")
program_dir=$(dirname "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both runs see the same paths: each run in turn uses the same directory names.
run_all() {
  local program=$1 out=$2
  mkdir -p "$out"
  for example in examples/*/; do
    name=$(basename "$example")
    rm -rf "$work/run" && mkdir -p "$work/run/home"
    cp -r "$example" "$work/run/$name"
    status=0
    (cd "$work/run/$name" && HOME="$work/run/home" env -u DISPLAY -u WAYLAND_DISPLAY \
      "$program" "$name.ket" > terminal.txt 2>&1) || status=$?
    echo "exit status $status" >> "$work/run/$name/terminal.txt"
    rm -rf "${out:?}/$name" && mv "$work/run/$name" "$out/$name"
  done
}

mask() {
  sed -E -e "s#$2/#INSTALLATION/#g" -e '/CPU [Tt]ime|Elapsed time/s/[0-9]+/n/g' -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/g' \
         -e 's/(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) +[0-9]+ +[0-9]{4}/DATE/g' "$1"
}

run_all "$reference" "$work/reference"
run_all "$program" "$work/new"

differ=0
while IFS= read -r file; do
  a="$work/reference/$file" b="$work/new/$file"
  if [ ! -f "$b" ]; then echo "missing in the new run: $file"; differ=1; continue; fi
  if ! cmp -s "$a" "$b" && ! cmp -s <(mask "$a" "$reference_dir") <(mask "$b" "$program_dir"); then
    echo "differs: $file"; diff <(mask "$a" "$reference_dir") <(mask "$b" "$program_dir") | head -20; differ=1
  fi
done < <(cd "$work/reference" && find . -type f | sort)
while IFS= read -r file; do
  [ -f "$work/reference/$file" ] || { echo "only in the new run: $file"; differ=1; }
done < <(cd "$work/new" && find . -type f | sort)
[ "$differ" = 0 ] && echo "All example outputs are identical."
exit "$differ"
