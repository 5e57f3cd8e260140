#!/usr/bin/env bash
# Regenerate the golden reports of tests/golden from the sample images, after a change
# of the report that is intended. Review the difference with git diff before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C  # the samples in byte order, as the tests list them
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kdsprint_cli >/dev/null
tool=build/cli/kdsprint
out=tests/golden
# The full and short report of every sample, except the showcase images of further
# values (showcase-03 on): their golden files are the delta reports below.
for image in samples/*.kds; do
  name=$(basename "$image" .kds)
  case "$name" in
    showcase-0[3-9] | showcase-[1-9][0-9]) continue ;;
  esac
  "$tool" report "$image" -o "$out/$name.report.txt"
  "$tool" report --short "$image" -o "$out/$name.short.txt"
done
# Delta reports. The file names stand in the title, so the tool is run from the top of
# the tree with relative names; the dates of the files are not part of the golden file
# (the test masks the title line).
"$tool" delta samples/empty.kds samples/office.kds -o "$out/empty-office.delta.txt"
"$tool" delta samples/office.kds samples/office-changed.kds -o "$out/office-changed.delta.txt"
# The showcase and its copy with one change under each heading, full and short.
"$tool" delta samples/showcase.kds samples/showcase-changed.kds -o "$out/showcase-changed.delta.txt"
"$tool" delta --short samples/showcase.kds samples/showcase-changed.kds -o "$out/showcase-changed.short-delta.txt"
# The counts by heading group of the same pairs (names in the report's own bytes).
LC_ALL=C "$tool" delta --stat samples/office.kds samples/office-changed.kds -o "$out/office-changed.stat.txt"
LC_ALL=C "$tool" delta --stat samples/showcase.kds samples/showcase-changed.kds -o "$out/showcase-changed.stat.txt"
# Each showcase image of further values against the one before it: the lines of the
# values that change from one image to the next.
previous=samples/showcase-02.kds
for image in samples/showcase-0[3-9].kds samples/showcase-[1-9][0-9].kds; do
  [ -e "$image" ] || continue
  "$tool" delta "$previous" "$image" -o "$out/$(basename "$image" .kds).delta.txt"
  previous=$image
done
# What check finds in the samples, all in one run: the values without a text that the
# showcase holds on purpose, and the empty image's missing report language.
status=0
"$tool" check samples/*.kds >"$out/samples.check.txt" || status=$?
[ "$status" -le 1 ] || { echo "update_golden.sh: check cannot load a sample" >&2; exit 1; }
echo "golden reports written to $out"
# The digest of every view of every sample, as the test of the views checks them.
cmake --build build -j"$(nproc)" --target kds_whole_tests >/dev/null
rm -f "$out/views.digests" "$out/views.digests.new"
KDS_WRITE_VIEW_DIGESTS="$PWD/$out/views.digests.new" build/tests/kds_whole_tests \
    --gtest_filter='Samples/ViewDigests.*' >/dev/null
sort -k2 "$out/views.digests.new" >"$out/views.digests"
rm "$out/views.digests.new"
echo "digests of the views written to $out/views.digests"
