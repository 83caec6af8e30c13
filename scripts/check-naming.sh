#!/usr/bin/env bash
# Lists the names that break the house naming convention (.clang-tidy, docs/architecture.md):
# runs clang-tidy-14's readability-identifier-naming check, and nothing else, over the
# sources of the compile database, then prints each violation once and a count per folder.
#
#   scripts/check-naming.sh [-b BUILD_DIR] [FOLDER...]
#
# FOLDERs (relative to the repository, e.g. vantor/core/link dbcodec) choose the sources
# checked and the violations listed; default: every program source (tests and fuzz targets
# aside). Exit status 1 when a violation is listed. Needs a configured build folder (the
# compile database); installs clang-tidy-14 with apt when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build
if [ "${1:-}" = "-b" ]; then
  build=$2
  shift 2
fi
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "no compile database $db: configure the build first" >&2; exit 2; }

tidy=clang-tidy-14
if ! command -v "$tidy" >/dev/null; then
  echo "installing clang-tidy-14" >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y clang-tidy-14 >&2; else sudo apt-get install -y clang-tidy-14 >&2; fi
fi

folders=("$@")
[ ${#folders[@]} -gt 0 ] ||
  folders=(bin2array bmpconv dbcodec formats include safefile tools vantor xferlink)
pattern="^$root/($(IFS='|'; echo "${folders[*]}"))/"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The sources of the compile database in the chosen folders (generated files live in the
# build folder and are never chosen).
python3 - "$db" "$root" >"$scratch/all" <<'PY'
import json, os, sys
db, root = sys.argv[1], sys.argv[2]
seen = set()
for entry in json.load(open(db)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + "/") and path not in seen:
        seen.add(path)
        print(path)
PY
grep -E "$pattern" "$scratch/all" >"$scratch/sources" || true
[ -s "$scratch/sources" ] || { echo "no sources in: ${folders[*]}" >&2; exit 2; }

jobs=$(nproc)
xargs -a "$scratch/sources" -P "$jobs" -n 4 \
  "$tidy" -p "$build" --quiet --checks='-*,readability-identifier-naming' \
  2>/dev/null >"$scratch/out" || true

# One line per violation: path:line:col: message (headers are reported by every source
# that includes them).
grep -E '^/.*: warning: .*\[readability-identifier-naming\]$' "$scratch/out" |
  sed -E "s|^$root/||; s| \[readability-identifier-naming\]$||; s|: warning: |: |" |
  grep -E "^($(IFS='|'; echo "${folders[*]}"))/" | sort -u -t: -k1,1 -k2,2n -k3,3n >"$scratch/found" || true

cat "$scratch/found"
count=$(wc -l <"$scratch/found")
echo
echo "Violations per folder:"
if [ "$count" -gt 0 ]; then
  cut -d: -f1 "$scratch/found" |
    awk -F/ '{ d = $1; if (NF > 2) d = d "/" $2; if (NF > 3 && $1 == "vantor") d = d "/" $3; print d }' |
    sort | uniq -c | sort -k2
fi
echo "Total: $count"
[ "$count" -eq 0 ]
