#!/usr/bin/env bash
# Where a run of the tool goes: the CPU and wall time and the page faults of the tool's
# commands beside a C++ program that only starts (linked as the tool is) and a C program
# that writes a file, with the ratios to the program that only starts.
#
#   bench/startup.sh [RUNS]     RUNS runs of each command (default 200)
#
# The tool is a Release build installed into a scratch folder, as users run it. Each
# run is measured by perf stat (task-clock: CPU time from exec to exit; duration_time:
# wall time), the commands taking turns run by run, so that a busy moment of the
# machine weighs on all of them alike; a figure is the median of the runs. The last
# column counts the instructions of one run under valgrind, which no load disturbs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200}

# shellcheck source=SCRIPTDIR/../scripts/ensure_packages.sh
source "$root/scripts/ensure_packages.sh"
ensure_packages g++ make cmake libbenchmark-dev linux-perf valgrind

build=$root/build-release
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKDS_TESTS=OFF -DKDS_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kdsprint_cli kdsprint accsK7Q2 text_all start_only write_file >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null

tool=$work/prefix/bin/kdsprint
samples=$root/samples
report_bytes=$("$tool" report "$samples/office.kds" | wc -c)

labels=()
commands=()
add() {
    labels+=("$1")
    commands+=("$2")
}
add "C++ program that only starts"           "$build/bench/start_only"
add "C program: write a file to /dev/null"   "$build/bench/write_file /dev/null $report_bytes"
add "C program: write a file, fsync, rename" "$build/bench/write_file --sync $work/c.txt $report_bytes"
add "kdsprint --version"                     "$tool --version"
add "report office -o /dev/null"             "$tool report $samples/office.kds -o /dev/null"
add "report empty -o /dev/null"              "$tool report $samples/empty.kds -o /dev/null"
add "report showcase -o /dev/null"           "$tool report $samples/showcase.kds -o /dev/null"
add "report office -o FILE"                  "$tool report $samples/office.kds -o $work/office.txt"
add "delta office -o /dev/null"              "$tool delta $samples/office.kds $samples/office-changed.kds -o /dev/null"
add "delta office -o FILE"                   "$tool delta $samples/office.kds $samples/office-changed.kds -o $work/delta.txt"

# One run of a command: "CPU-ms wall-ms page-faults".
measure() {
    # shellcheck disable=SC2086 # a command is its words
    perf stat -x, -e task-clock,duration_time,page-faults -- $1 2>&1 >/dev/null |
        awk -F, '$3 == "task-clock" { cpu = $1 } $3 == "duration_time" { wall = $1 / 1e6 }
                 $3 == "page-faults" { faults = $1 }
                 END { printf "%.4f %.4f %d\n", cpu, wall, faults }'
}

# Instructions of one run, in millions, the loader's included (valgrind counts them
# exactly, whatever else the machine does).
instructions() {
    # shellcheck disable=SC2086
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null $1 2>&1 >/dev/null |
        awk '/I *refs:/ { gsub(",", "", $NF); printf "%.2f\n", $NF / 1e6 }'
}

for ((r = 0; r < runs; ++r)); do
    for i in "${!commands[@]}"; do
        measure "${commands[$i]}" >>"$work/runs.$i"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); medians of $runs runs"
printf '%-40s %8s %8s %8s %8s %7s %8s\n' "" "CPU ms" "wall ms" "CPU x" "wall x" "faults" "Minstr"
base_cpu=$(cut -d' ' -f1 "$work/runs.0" | median)
base_wall=$(cut -d' ' -f2 "$work/runs.0" | median)
declare -A cpu_ratio wall_ratio
for i in "${!commands[@]}"; do
    cpu=$(cut -d' ' -f1 "$work/runs.$i" | median)
    wall=$(cut -d' ' -f2 "$work/runs.$i" | median)
    faults=$(cut -d' ' -f3 "$work/runs.$i" | median)
    instr=$(instructions "${commands[$i]}")
    awk -v l="${labels[$i]}" -v c="$cpu" -v w="$wall" -v bc="$base_cpu" -v bw="$base_wall" -v f="$faults" -v n="$instr" \
        'BEGIN { printf "%-40s %8.2f %8.2f %8.2f %8.2f %7d %8.2f\n", l, c, w, c / bc, w / bw, f, n }'
    cpu_ratio[${labels[$i]}]=$(awk -v c="$cpu" -v bc="$base_cpu" 'BEGIN { printf "%.2f", c / bc }')
    wall_ratio[${labels[$i]}]=$(awk -v w="$wall" -v bw="$base_wall" 'BEGIN { printf "%.2f", w / bw }')
done
echo
echo "goals, in times the C++ program that only starts (CPU time; wall time beside it):"
echo "  kdsprint --version          ${cpu_ratio[kdsprint --version]}x CPU (at most 1.5x), ${wall_ratio[kdsprint --version]}x wall"
echo "  report office -o /dev/null  ${cpu_ratio[report office -o /dev/null]}x CPU (at most 1.5x), ${wall_ratio[report office -o /dev/null]}x wall"
