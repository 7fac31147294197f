#!/usr/bin/env bash
# Builds the game and runs its main job headless on the built-in data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
dir="${SLOT_BUILD_DIR:-build/run}"
cmake -S . -B "$dir" -G Ninja -DSLOT_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "${SLOT_JOBS:-$(nproc)}" --target slotgame
exec "./$dir/app/slotgame" script assets/scripts/smoke.txt "$@"
