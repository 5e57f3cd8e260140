#!/usr/bin/env bash
# Print a report with the command-line tool of this tree, building it first when needed
# and installing the compiler, CMake and make when they are missing:
#   scripts/report.sh IMAGE [-o FILE] [--short]   the configuration report of IMAGE
#   scripts/report.sh COMMAND ARGS...             any other use of the tool (delta OLD NEW, --help)
# The tool itself takes an image in the place of the command for its report.
# The tool is built in build-tool/ (a Release build without tests and benchmarks, apart
# from the test build of scripts/test.sh) and is build-tool/cli/kdsprint. When no source
# changed since the last build, the tool runs at once and nothing else is printed; a
# build prints nothing either, unless it fails: then its log goes to standard error.
# KDS_TOOL_BUILD_DIR names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KDS_TOOL_BUILD_DIR:-$root/build-tool}
tool=$build/cli/kdsprint
stamp=$build/sources.stamp

# The names, times and sizes of the files that the tool is built from: any change,
# new file or removed file changes this line.
sources_stamp() {
    (cd "$root" && find . \( -path ./.git -o -path './build*' -o -path ./tests -o -path ./bench \
                             -o -path ./samples -o -path ./docs \) -prune -o -type f -printf '%p %T@ %s\n' |
        LC_ALL=C sort | md5sum)
}

sources=$(sources_stamp)
if [ ! -x "$tool" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$sources" ]; then
    # shellcheck source=SCRIPTDIR/ensure_packages.sh
    source "$root/scripts/ensure_packages.sh"
    ensure_packages g++ make cmake
    mkdir -p "$build"
    log=$build/build.log
    rm -f "$stamp"
    if ! { if [ ! -f "$build/CMakeCache.txt" ]; then
               cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKDS_TESTS=OFF -DKDS_BENCH=OFF
           fi &&
           cmake --build "$build" --target kdsprint_cli -j"$(nproc)"; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "report.sh: the build of the tool failed; the log above is in $log" >&2
        exit 2
    fi
    echo "$sources" >"$stamp"
fi

exec "$tool" "$@"
