#!/usr/bin/env bash
# Installs what is missing, builds Ketora and runs the test suite.
#   scripts/test.sh             checked build in build/
#   scripts/test.sh --sanitize  the same under the address and undefined-behaviour sanitizers, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  extra=(-DKET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

bash scripts/bootstrap.sh
cmake -S . -B "$build" -G Ninja -DKET_WERROR=ON "${extra[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
