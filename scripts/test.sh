#!/usr/bin/env bash
# Sets up a Debian machine, builds everything, runs every test and builds and checks the
# Debian package; then builds the libraries and the program's core again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the library, core and link tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

jobs=$(nproc)
# A compiler cache, when its folder is writable, makes a rebuild of unchanged sources cheap; the
# base folder keeps its keys independent of where the clone lies.
launcher=()
if command -v ccache >/dev/null && cache_dir=$(ccache -k cache_dir 2>/dev/null) &&
  mkdir -p "$cache_dir" 2>/dev/null && [ -w "$cache_dir" ]; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Prefix /usr: the package's layout (libraries in lib/<multiarch>). Optimized as the program
# ships, without debug information, which here would only cost a third more compile time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DVANTOR_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
  "${launcher[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/check-package.sh build

# Line tables are all the sanitizers' reports need.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DVANTOR_WERROR=ON \
  -DVANTOR_SANITIZE=ON -DVANTOR_LIBS_ONLY=OFF "${launcher[@]}"
cmake --build build-asan -j "$jobs" --target sanitizer_tests
# Every lib, core and link test of the full build is there (its program is in sanitizer_tests).
labelled() {
  ctest --test-dir "$1" -N -L 'lib|core|link' | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*/\1/p' | sort
}
if ! diff <(labelled build) <(labelled build-asan); then
  echo "lib, core or link tests missing from the sanitizer build (tests/: sanitizer_tests)" >&2
  exit 1
fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'lib|core|link'
