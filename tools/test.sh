#!/usr/bin/env bash
# Configures, builds and runs every test. Usage: tools/test.sh [BUILD_DIR]
# Extra CMake arguments come from $SLOT_CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/test}"
jobs="$(nproc)"
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja ${SLOT_CMAKE_ARGS:-}
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
