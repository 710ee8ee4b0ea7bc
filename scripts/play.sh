#!/usr/bin/env bash
# Sets up, builds the game and its demonstration content, and runs the game there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

# The demonstration music disc is drive D: unless a CD-ROM drive is chosen already.
if ! env | grep -q '^KOV_CDROM_[A-Z]='; then
  export KOV_CDROM_D="$PWD/build/content/demo/musicdisc"
fi
cd build/content/demo/game
exec ../../../game/kov "$@"
