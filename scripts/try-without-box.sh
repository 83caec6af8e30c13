#!/usr/bin/env bash
# Try the program without a set-top box: a simulated box (stbsim) on one end of a
# pseudo-terminal pair made by socat, the program's end at a fixed path. Then starts vantor
# with its own application folder. Stop with Ctrl+C (the box and the line stop with it).
#
#   scripts/try-without-box.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
vantor=$build/vantor/gui/vantor
stbsim=$build/tools/stbsim/stbsim
scripts/setup-deps.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target vantor stbsim -j "$(nproc)"

work=${VANTOR_TRY_DIR:-/tmp/vantor-try}
mkdir -p "$work"
device="$work/vantor-tty"
box="$work/box-tty"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

rm -f "$device" "$box"
socat "pty,raw,echo=0,link=$device" "pty,raw,echo=0,link=$box" &
pids+=($!)
for _ in $(seq 50); do [ -e "$device" ] && [ -e "$box" ] && break; sleep 0.1; done
[ -e "$device" ] || { echo "socat did not make the pseudo-terminals"; exit 1; }

"$stbsim" --device "$box" --flash "$work/flash.bin" --log "$work/box.log" &
pids+=($!)

# The program's serial link opens the device path kept in vaz32.ini.
appdir="$work/app"
mkdir -p "$appdir"
if [ ! -e "$appdir/vaz32.ini" ]; then
  printf '[CONNECT]\r\nDevicePath=%s\r\n' "$device" >>"$appdir/vaz32.ini"
fi

cat <<MSG
Simulated box running (log: $work/box.log, flash image: $work/flash.bin).
On a first run the device path is set for you; otherwise use
File > Configuration and enter this device path on the RS232 page:

    $device

Then Command > Connect to STB... fills the STB Information tab.
MSG

"$vantor" --app-dir "$appdir"
