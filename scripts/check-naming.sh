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

# One line per violation, paths normalised (headers are reported by every source that
# includes them), then a count per folder.
python3 - "$root" "$scratch/out" "${folders[@]}" <<'PY'
import collections, os, re, sys
root, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
found = set()
for line in open(out, errors="replace"):
    m = re.match(r"^(/[^:]+):(\d+):(\d+): warning: (.*) \[readability-identifier-naming\]$", line)
    if not m:
        continue
    path = os.path.relpath(os.path.normpath(m.group(1)), root)
    if any(path == f or path.startswith(f + "/") for f in folders):
        found.add((path, int(m.group(2)), int(m.group(3)), m.group(4)))
for path, line, col, text in sorted(found):
    print(f"{path}:{line}:{col}: {text}")
counts = collections.Counter()
for path, *_ in found:
    parts = path.split("/")
    depth = 3 if parts[0] == "vantor" else 2
    counts["/".join(parts[: min(depth, len(parts) - 1)]) or parts[0]] += 1
print("\nViolations per folder:")
for folder in sorted(counts):
    print(f"{counts[folder]:6d} {folder}")
print(f"Total: {len(found)}")
sys.exit(1 if found else 0)
PY
