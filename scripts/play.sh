#!/usr/bin/env bash
# Sets up, builds the game and its demonstration content, and runs the game there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

exec bash scripts/run-demo.sh build "$@"
