#!/usr/bin/env bash
# Every text marked for translation is in the .ts files, none is stale, and the German file
# has no unfinished entry. Run from the project's root; CI runs it.
set -euo pipefail
lupdate=/usr/lib/qt6/bin/lupdate
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for ts in translations/*.ts; do
  cp "$ts" "$scratch/"
  "$lupdate" -I . client server gui page -ts "$scratch/$(basename "$ts")" -locations none -no-obsolete >/dev/null
  if ! cmp -s "$ts" "$scratch/$(basename "$ts")"; then
    echo "$ts: texts in the sources and the file differ; run: cmake --build build --target update_translations" >&2
    diff "$ts" "$scratch/$(basename "$ts")" | head -20 >&2 || true
    status=1
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "$ts: $(grep -c 'type="unfinished"' "$ts") entries are unfinished" >&2
    status=1
  fi
done
exit $status
