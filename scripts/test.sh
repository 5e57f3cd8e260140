#!/usr/bin/env bash
# Build everything with warnings as errors and run all tests, after installing what the
# build and the tests need when it is missing. With --sanitize, the build and the tests
# run under AddressSanitizer and UndefinedBehaviorSanitizer (build directory build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."

# The Debian packages that the build and the tests need.
packages=(
    g++ make cmake                                # the build
    libgtest-dev libgmock-dev libbenchmark-dev    # tests and benchmarks
    pkg-config                                    # the installed package used through pkg-config
    groff-base                                    # the man page formatted
)

# shellcheck source=SCRIPTDIR/ensure_packages.sh
source scripts/ensure_packages.sh
ensure_packages "${packages[@]}"

dir=build
flags=(-DKDS_WERROR=ON -DKDS_TESTS=ON -DKDS_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    flags+=(-DKDS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
