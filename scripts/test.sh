#!/usr/bin/env bash
# Installs what is missing, builds Ketora and runs the test suite, then the core tests in one process.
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
# ctest gives every test a process of its own; the core tests must also pass in one process, in any
# order and run twice over, since each starts from the reset state whatever ran before it.
seed=$((RANDOM % 99999 + 1))
echo "Core tests in one process, shuffled with --gtest_random_seed=$seed"
(cd "$build/tests" && ./ketcore_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat=2 --gtest_brief=1)
