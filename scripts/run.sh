#!/usr/bin/env bash
# Builds Ketora and runs it on the bundled example (examples/cuoac).
# The directive-file run is not built yet: for now this runs the units of work that exist on
# the example's crystal data: the symmetry-library look-up of its space group, then the set-up
# of the current space group and the metric of its cell.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
build/tests/ket_probe "C 1 2/c 1"
build/tests/ket_probe --setup "c 1 2/c 1" 13.119483 8.526043 13.803187 90 116.9028 90
