#!/usr/bin/env bash
# Print a report with the command-line tool of this tree, building it first when needed
# and installing the compiler, CMake and make when they are missing:
#   scripts/report.sh IMAGE [-o FILE] [--short]   the configuration report of IMAGE
#   scripts/report.sh COMMAND ARGS...             any other use of the tool (delta OLD NEW, --help)
# The tool itself takes an image in the place of the command for its report.
# The report goes to standard output (or FILE); the build talks on standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

# shellcheck source=SCRIPTDIR/ensure_packages.sh
source "$root/scripts/ensure_packages.sh"
ensure_packages g++ make cmake

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" >&2
fi
cmake --build "$build" --target kdsprint_cli -j"$(nproc)" >&2

exec "$build/cli/kdsprint" "$@"
