#!/usr/bin/env bash
# Builds the game (with its window) and plays it: in a window when there is a
# display, else in the terminal, which ends with its input, so an unattended
# run never hangs. Arguments go to the program: `bash tools/run.sh script
# assets/scripts/smoke.txt` runs the headless main job instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
dir="${SLOT_BUILD_DIR:-build/run}"
cmake -S . -B "$dir" -G Ninja -DSLOT_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release -DSLOT_WITH_SDL=ON >/dev/null
cmake --build "$dir" -j "${SLOT_JOBS:-$(nproc)}" --target slotgame
exec "./$dir/app/slotgame" "$@"
