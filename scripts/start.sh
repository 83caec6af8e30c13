#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages only), builds the program and starts
# it. Arguments go to the program (for example --app-dir DIR).
#
#   scripts/start.sh [--app-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The program, its command-line front end and the simulated box (the README uses all three).
cmake --build build --target vantor vantor-cli stbsim -j "$(nproc)"
exec build/vantor/gui/vantor "$@"
