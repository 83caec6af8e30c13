#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder and checks it without
# installing it: its file list, its declared dependencies, the desktop entry, and a first
# start of vantor-cli from the package unpacked in a scratch root.
#
#   scripts/check-package.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

rm -f "$build"/vantor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/vantor_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "no vantor_<version>_amd64.deb in $build" >&2; exit 1; }
deb=${debs[0]}
echo "Package: $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$scratch/files"
cat "$scratch/files"

fail=0
expect() { # a path pattern (grep -E, anchored) that must be in the package
  grep -Eq "^$1\$" "$scratch/files" || { echo "missing from the package: $1" >&2; fail=1; }
}
expect /usr/bin/vantor
expect /usr/bin/vantor-cli
expect /usr/bin/bin2array
expect /usr/bin/stbsim
expect '/usr/lib(/[a-z0-9_]+-linux-gnu)?/libdbcodec\.so\.[0-9]+'
expect '/usr/lib(/[a-z0-9_]+-linux-gnu)?/libbmpconv\.so\.[0-9]+'
expect /usr/include/dbcodec.h
expect /usr/share/vantor/Config/dbconfig.cfg
expect /usr/share/vantor/Config/DefaultSysPara.cfg
expect /usr/share/vantor/Config/GroupName.cfg
expect /usr/share/vantor/Config/KeyName.cfg
expect /usr/share/applications/vantor.desktop
expect /usr/share/vantor/bin/mpeg2dec
expect /usr/share/vantor/bin/logotool/x2

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6serialport6 libsqlite3-0 libc6; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || { echo "not a dependency: $p" >&2; fail=1; }
done

desktop-file-validate "$root/usr/share/applications/vantor.desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/vantor.desktop")
[ -x "$root/usr/bin/$exec_name" ] || { echo "desktop entry runs $exec_name, not in /usr/bin" >&2; fail=1; }

# The unpacked programs find the package's libraries, and a first start (fresh home) seeds
# the per-user folder from the package's share/vantor.
for b in vantor vantor-cli bin2array stbsim; do
  if ldd "$root/usr/bin/$b" | grep -q 'not found'; then
    echo "$b: unresolved libraries" >&2
    ldd "$root/usr/bin/$b" >&2
    fail=1
  fi
done
QT_QPA_PLATFORM=offscreen "$root/usr/bin/vantor-cli" --help >/dev/null
home=$scratch/home
mkdir -p "$home"
printf 'not an SSU file' >"$scratch/x.bin"
HOME=$home XDG_DATA_HOME=$home/.local/share QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/vantor-cli" check "$scratch/x.bin" >/dev/null 2>&1 || true
for f in dbconfig.cfg DefaultSysPara.cfg GroupName.cfg KeyName.cfg; do
  cmp -s "$root/usr/share/vantor/Config/$f" "$home/.local/share/vantor/Config/$f" ||
    { echo "a first start did not seed Config/$f" >&2; fail=1; }
done
for t in bin/mpeg2dec bin/logotool/x2; do
  [ -x "$home/.local/share/vantor/$t" ] || { echo "a first start did not seed $t" >&2; fail=1; }
done

# Every declared dependency is known to apt (nothing is installed).
if ! apt-get install -s -qq --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log" >&2
  fail=1
fi

if ((fail)); then
  echo "package check failed" >&2
  exit 1
fi
echo "package check passed"
