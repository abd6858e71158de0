#!/usr/bin/env bash
# Builds Ketora and runs it headless on the bundled example (examples/cuoac). The run happens in
# build/example-run/cuoac, a copy of the example, so that the reflection file named in the
# directive file is found and the work files stay out of the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

run_dir=build/example-run/cuoac
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp examples/cuoac/cuoac.ket examples/cuoac/cuoac.hkl "$run_dir"/
status=0
(cd "$run_dir" && env -u DISPLAY -u WAYLAND_DISPLAY ../../ketora cuoac.ket) || status=$?
echo
echo "Output file: $run_dir/cuoac.out (exit status $status)"
exit "$status"
