#!/usr/bin/env bash
# Sets up, builds the game and its demonstration content, and runs the game there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

if [ ! -x build/game/kov ] || [ ! -d build/content/demo/game ]; then
  echo "play: the game program is not built yet; this build holds the tools and the tests only."
  exit 0
fi
cd build/content/demo/game
exec ../../../game/kov "$@"
