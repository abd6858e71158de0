#!/usr/bin/env bash
# Regenerates files/Ket.cnv, the operator catalogue, from files/Ket.spg with the program's own
# symbol parser (the test tool make_ket_cnv of the build tree). Run from anywhere; builds first.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target make_ket_cnv
./build/tests/make_ket_cnv files/Ket.spg files/Ket.cnv
