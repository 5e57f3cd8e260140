#!/usr/bin/env bash
# Build everything with warnings as errors and run all tests, after installing what the
# build and the tests need when it is missing. With --sanitize, the build and the tests
# run under AddressSanitizer and UndefinedBehaviorSanitizer (build directory build-asan).
# With --tsan, the tests of calls from several threads and of calls made from inside
# a call run under ThreadSanitizer (build directory build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."

# The Debian packages that the build and the tests need.
packages=(
    g++ make cmake                                # the build
    libgtest-dev libgmock-dev libbenchmark-dev    # tests and benchmarks
    git                                           # the textconv test
    pkg-config                                    # the installed package used through pkg-config
    dpkg-dev file                                 # the Debian package made with its dependencies
    groff-base                                    # the man page formatted
    jq python3-jsonschema                         # JSON output queried and validated by its schema
    libxml2-dev nlohmann-json3-dev                # the fuzz target of the views reads pages and JSON back
)
# Packages that tests use where they can be had; without them those tests are skipped.
optional_packages=(
    chromium                                      # the delta's HTML page rendered
)

# shellcheck source=SCRIPTDIR/ensure_packages.sh
source scripts/ensure_packages.sh
ensure_packages "${packages[@]}"
ensure_packages "${optional_packages[@]}" ||
    echo "test.sh: could not install ${optional_packages[*]}; tests that need them are skipped" >&2

dir=build
flags=(-DKDS_WERROR=ON -DKDS_TESTS=ON -DKDS_BENCH=ON)
targets=()
select=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    flags+=(-DKDS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
elif [ "${1:-}" = "--tsan" ]; then
    dir=build-tsan
    flags+=(-DKDS_TSAN=ON -DKDS_BENCH=OFF)
    targets=(--target kds_thread_tests kds_door_thread_tests kds_interpose_tests)
    select=(-L calls)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "${select[@]}"
