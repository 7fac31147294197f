#!/usr/bin/env bash
# Configures, builds and runs every test. Usage: tools/test.sh [BUILD_DIR [CMAKE_ARG...]]
# Extra CMake arguments come from $SLOT_CMAKE_ARGS (split on blanks) and from
# the arguments after BUILD_DIR (taken as they are).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
dir="${1:-build/test}"
shift || true
# Sanitizer builds of the big test files take over 1 GB a compiler: keep the
# job count within the memory as well as the cores.
jobs="${SLOT_JOBS:-}"
if [ -z "$jobs" ]; then
  jobs="$(nproc)"
  avail_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
  by_mem=$(( avail_kb / (1536 * 1024) ))
  [ "$by_mem" -ge 1 ] && [ "$by_mem" -lt "$jobs" ] && jobs="$by_mem"
fi
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja ${SLOT_CMAKE_ARGS:-} "$@"
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
