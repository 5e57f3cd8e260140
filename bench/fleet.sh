#!/usr/bin/env bash
# A nightly run over a fleet of installations, measured:
#
#   bench/fleet.sh N [SEED]     N installations (default 1000), images made from SEED (default 1)
#
# Makes the images of two nights, yesterday's and today's, of N installations: each
# installation is the showcase with a few records changed, and about one in three has
# one more record changed overnight; the same SEED makes the same images. Then it runs
# what an office runs each night, on all cores: per installation the full report of
# today's image into a folder, and the delta report of yesterday's image against
# today's with --exit-code (1: the reports differ, which is no failure). It runs the
# night twice, and prints installations per second, the time of the whole night and how
# many installations differed, the two side by side (and checks that both wrote the
# same files):
#   1. one process per installation (xargs -P), every report written with -o FILE, each
#      file synced to the disk on its own;
#   2. one tool run for the reports and one for the deltas (report IMAGE... -d DIR and
#      delta --pairs -d DIR), each with one worker process per core rendering many
#      images, and the files of each run synced together.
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

# One installation: its report and its delta, each written with -o, into the folder $2;
# prints its name and "same", "differs" or "trouble".
night_job() {
    local name=$1 out=$2 report=0 delta=0
    local text=$out/${name%.kds}.txt changes=$out/${name%.kds}.delta.txt
    "$tool" report "$today/$name" -o "$text" || report=$?
    "$tool" delta --exit-code "$yesterday/$name" "$today/$name" -o "$changes" || delta=$?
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

# The night as one process per installation; writes a line "DIFFERED TROUBLE".
night_per_installation() {
    local out=$1
    (cd "$work/today" && ls) | xargs -P "$(nproc)" -I{} bash -c 'night_job "$1" "$2"' _ {} "$out" \
        >"$work/results-file"
    echo "$(grep -c ' differs$' "$work/results-file" || true) $(grep -c ' trouble$' "$work/results-file" || true)"
}

# The night as two runs of many images, one worker per core; the last line of each run
# counts what it wrote, what differed and what failed. xargs starts more than one run
# only when the names do not fit on one command line.
night_in_runs() {
    local out=$1 status=0
    find "$work/today" -name '*.kds' -print0 | sort -z | xargs -0 "$tool" report -d "$out" >"$work/results-report" ||
        status=$?
    "$tool" delta --pairs --exit-code "$work/yesterday" "$work/today" -d "$out" >"$work/results-delta" || status=$?
    awk -v status="$status" '
        / written, / { for (i = 1; i < NF; ++i) if ($(i + 1) ~ /^differed/) d += $i; else if ($(i + 1) ~ /^failed/) t += $i }
        END { print d + 0, t + 0 + (status > 1 && t == 0) }' "$work/results-report" "$work/results-delta"
}

# Runs the night the way $1 names; prints its line of figures.
night() {
    local how=$1 out=$work/reports-$1 start end
    mkdir -p "$out"
    sync -f "$work"  # the images are on the disk before the clock starts
    start=$(now)
    local counts
    counts=$("night_$how" "$out")
    end=$(now)
    local differed=${counts% *} trouble=${counts#* }
    awk -v n="$count" -v s="$start" -v e="$end" -v d="$differed" -v t="$trouble" -v how="$2" \
        'BEGIN { printf "%-52s %7.1f installations/s, %6.2f s in all, %d differed, %d in trouble\n",
                 how, n / (e - s), e - s, d, t }'
    awk -v n="$count" -v s="$start" -v e="$end" 'BEGIN { print n / (e - s) }' >"$work/rate-$how"
    [ "$trouble" -eq 0 ]
}

echo "$count installations (seed $seed) on $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores," \
     "$(df -T "$work" | awk 'NR == 2 { print $2 }') file system, load $(cut -d' ' -f1-3 /proc/loadavg)"
night per_installation "one process per installation, -o FILE each synced:"
night in_runs "one run of many images, a worker per core:"
# Both ways write the same files.
diff -rq "$work/reports-per_installation" "$work/reports-in_runs" >&2 ||
    { echo "the two nights wrote different files" >&2; exit 1; }
awk '{ r[NR] = $1 } END { printf "runs of many images: %.1f times the installations per second\n", r[2] / r[1] }' \
    "$work/rate-per_installation" "$work/rate-in_runs"
