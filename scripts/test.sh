#!/usr/bin/env bash
# Build everything and run all tests. With --sanitize, the build and the tests run
# under AddressSanitizer and UndefinedBehaviorSanitizer (build directory build-asan).
# With --tsan, the tests of calls from several threads and of calls made from inside
# a call run under ThreadSanitizer (build directory build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=()
targets=()
select=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DKDS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
elif [ "${1:-}" = "--tsan" ]; then
  dir=build-tsan
  flags=(-DKDS_TSAN=ON -DKDS_BENCH=OFF)
  targets=(--target kds_thread_tests kds_interpose_tests)
  select=(-L calls)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "${select[@]}"
