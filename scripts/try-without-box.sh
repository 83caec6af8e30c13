#!/usr/bin/env bash
# Try the program without a set-top box: a simulated box (stbsim) on one end of a
# pseudo-terminal pair made by socat, the program's end at a fixed path. The application
# folder is prepared for the box (device path, the box's product configuration file), then
# vantor starts with it. Stop with Ctrl+C (the box and the line stop with it).
#
#   scripts/try-without-box.sh [--no-pacing] [BUILD_DIR]      (default: build)
#
# The box runs at the pace of a real 115200-baud line, so a transfer takes as long as it
# would with hardware (about 11 KB a second); --no-pacing lets bytes through at once.
set -euo pipefail
cd "$(dirname "$0")/.."

pacing=(--baud 115200)
build=build
for arg in "$@"; do
  case "$arg" in
    --no-pacing) pacing=() ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) build=$arg ;;
  esac
done
vantor=$build/vantor/gui/vantor
cli=$build/tools/vantor-cli/vantor-cli
stbsim=$build/tools/stbsim/stbsim
scripts/setup-deps.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target vantor vantor-cli stbsim -j "$(nproc)"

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

# Its database partition is five banks: one database mode has that size, so a database made
# for this box opens without the question which mode it is.
"$stbsim" --device "$box" --flash "$work/flash.bin" --log "$work/box.log" "${pacing[@]}" \
  --db 0x530000,0x50000 --backup 0x20000 --share 0x5A0000,0x80000 &
pids+=($!)

# The application folder: one connect with the command-line front end stores the device
# path in vaz32.ini (key DevicePath of section CONNECT) and writes the box's product
# configuration file Config/VT5600.ini (the flash layout that vantor-cli --layout takes).
appdir="$work/app"
mkdir -p "$appdir"
"$cli" --app-dir "$appdir" box info --port "$device" >/dev/null

cat <<MSG
Simulated box running (log: $work/box.log, flash image: $work/flash.bin).
Application folder: $appdir (device $device, layout $appdir/Config/VT5600.ini).
Command > Connect to STB... fills the STB Information tab.
MSG

"$vantor" --app-dir "$appdir"
