#!/usr/bin/env bash
# Builds Ketora and runs it on the bundled example (examples/cuoac).
# The directive-file run is not built yet: for now this runs the space-group look-up of the
# symmetry library for the example's space group, the unit of work that exists.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
build/tests/ket_probe "C 1 2/c 1"
