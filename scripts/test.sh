#!/usr/bin/env bash
# Build everything and run all tests. With --sanitize, the build and the tests run
# under AddressSanitizer and UndefinedBehaviorSanitizer (build directory build-asan).
# With --tsan, the tests of calls from several threads and of calls made from inside
# a call run under ThreadSanitizer (build directory build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
# Packages the tests use beyond the build: chromium renders the delta's HTML page (that
# test is skipped when it cannot be had).
test_packages=(chromium)
if ! dpkg -s "${test_packages[@]}" >/dev/null 2>&1 && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  (export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq "${test_packages[@]}") \
    >/dev/null 2>&1 || echo "test.sh: could not install ${test_packages[*]}; tests that need them are skipped" >&2
fi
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
