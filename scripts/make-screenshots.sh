#!/usr/bin/env bash
# Pictures of the program's windows for docs/screenshots, made offscreen against the
# simulated box (no display needed).
#
#   scripts/make-screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target make_screenshots -j 2
QT_QPA_PLATFORM=offscreen "$build/tests/gui/make_screenshots" docs/screenshots
