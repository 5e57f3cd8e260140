#!/usr/bin/env bash
# A nightly run over a fleet of installations, measured:
#
#   bench/fleet.sh N [SEED]     N installations (default 1000), images made from SEED (default 1)
#
# Makes the images of two nights, yesterday's and today's, of N installations: each
# installation is the showcase with a few records changed, and about one in three has
# one more record changed overnight; the same SEED makes the same images. Then it runs
# what an office runs each night, on all cores (xargs -P): per installation the full
# report of today's image into a folder, and the delta report of yesterday's image
# against today's with --exit-code (1: the reports differ, which is no failure). It
# runs the night twice, and prints installations per second, the time of the whole
# night and how many installations differed:
#   1. every report written with -o FILE, each file synced to the disk on its own;
#   2. every report written to standard output into a fresh folder, and the whole
#      folder synced once at the end (sync -f).
# The tool is a Release build installed into a scratch folder, as users run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000}
seed=${2:-1}

# shellcheck source=SCRIPTDIR/../scripts/ensure_packages.sh
source "$root/scripts/ensure_packages.sh"
ensure_packages g++ make cmake

build=$root/build-release
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKDS_TESTS=OFF -DKDS_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kdsprint_cli kdsprint accsK7Q2 text_all >/dev/null
# The night's files are written beside the build, on the disk a fleet's files would be on.
work=$(mktemp -d "$build/fleet.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
tool=$work/prefix/bin/kdsprint

# ---- The images ---------------------------------------------------------------------

# A record's change: the first value after "w" replaced by another digit. The random
# numbers are the minimal standard generator, which every awk computes alike.
mkdir -p "$work/yesterday" "$work/today"
awk -v n="$count" -v seed="$seed" -v yesterday="$work/yesterday" -v today="$work/today" '
function random(k) { state = (state * 48271) % 2147483647; return state % k }
function changed(text,    f, i, j, v, out) {
    f = split(text, field, " ")
    for (i = 1; i < f; ++i) if (field[i] == "w") break
    v = field[i + 1]
    field[i + 1] = v ~ /^[0-9]+$/ ? (v + 1 + random(9)) % 10 : random(10)
    out = field[1]
    for (j = 2; j <= f; ++j) out = out " " field[j]
    return out
}
function change_one(    k) { k = record[random(records) + 1]; now[k] = changed(k in now ? now[k] : line[k]) }
function write(path,    k) {
    for (k = 1; k <= lines; ++k) print (k in now ? now[k] : line[k]) > path
    close(path)
}
BEGIN { state = seed % 2147483647; if (state <= 0) state += 2147483646 }
{ line[++lines] = $0 }
$1 == "rec" && / w / { record[++records] = NR }
END {
    for (i = 1; i <= n; ++i) {
        name = sprintf("pbx-%05d.kds", i)
        split("", now)
        for (c = 0; c < 3; ++c) change_one()
        write(yesterday "/" name)
        if (random(3) == 0) change_one()
        write(today "/" name)
    }
}' "$root/samples/showcase.kds"

# ---- The night ------------------------------------------------------------------------

# One installation: its report and its delta into the folder $2; prints its name and
# "same", "differs" or "trouble". $3 is "file" (each written with -o) or "stdout".
night_job() {
    local name=$1 out=$2 how=$3 report=0 delta=0
    local text=$out/${name%.kds}.txt changes=$out/${name%.kds}.delta.txt
    if [ "$how" = file ]; then
        "$tool" report "$today/$name" -o "$text" || report=$?
        "$tool" delta --exit-code "$yesterday/$name" "$today/$name" -o "$changes" || delta=$?
    else
        "$tool" report --raw "$today/$name" >"$text" || report=$?
        "$tool" delta --raw --exit-code "$yesterday/$name" "$today/$name" >"$changes" || delta=$?
    fi
    if [ "$report" -ne 0 ] || [ "$delta" -gt 1 ]; then
        echo "$name trouble"
    elif [ "$delta" -eq 1 ]; then
        echo "$name differs"
    else
        echo "$name same"
    fi
}
export -f night_job
export tool today=$work/today yesterday=$work/yesterday

now() { date +%s.%N; }

# Runs the night with reports written as $1 says; prints its line of figures.
night() {
    local how=$1 out=$work/reports-$1 start end
    mkdir -p "$out"
    sync -f "$work"  # the images are on the disk before the clock starts
    start=$(now)
    (cd "$work/today" && ls) | xargs -P "$(nproc)" -I{} bash -c 'night_job "$1" "$2" "$3"' _ {} "$out" "$how" \
        >"$work/results-$how"
    if [ "$how" = stdout ]; then sync -f "$out"; fi
    end=$(now)
    local differed trouble
    differed=$(grep -c ' differs$' "$work/results-$how" || true)
    trouble=$(grep -c ' trouble$' "$work/results-$how" || true)
    awk -v n="$count" -v s="$start" -v e="$end" -v d="$differed" -v t="$trouble" -v how="$2" \
        'BEGIN { printf "%-44s %7.1f installations/s, %6.2f s in all, %d differed, %d in trouble\n",
                 how, n / (e - s), e - s, d, t }'
    [ "$trouble" -eq 0 ]
}

echo "$count installations (seed $seed) on $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores," \
     "$(df -T "$work" | awk 'NR == 2 { print $2 }') file system, load $(cut -d' ' -f1-3 /proc/loadavg)"
night file "-o FILE, each file synced:"
night stdout "standard output, one sync -f at the end:"
