#!/usr/bin/env bash
# Regenerate the golden reports of tests/golden from the sample images, after a change
# of the report that is intended. Review the difference with git diff before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kdsprint_cli >/dev/null
tool=build/cli/kdsprint
out=tests/golden
for image in samples/*.kds; do
  name=$(basename "$image" .kds)
  "$tool" report "$image" -o "$out/$name.report.txt"
  "$tool" report --short "$image" -o "$out/$name.short.txt"
done
# The delta of the office against the empty installation, and of the office against a
# changed copy of itself. The file names stand in the title, so the tool is run from
# the top of the tree with relative names; the dates of the files are not part of the
# golden file (the test masks the title line).
"$tool" delta samples/empty.kds samples/office.kds -o "$out/empty-office.delta.txt"
"$tool" delta samples/office.kds samples/office-changed.kds -o "$out/office-changed.delta.txt"
echo "golden reports written to $out"
