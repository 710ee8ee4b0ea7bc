#!/usr/bin/env bash
# Runs the built game on the demonstration content: in the game folder the build made
# (or KOV_GAME_FOLDER, a copy of it), with the demonstration music disc as drive D:
# unless a KOV_CDROM_X names a drive already. Arguments after BUILD go to the game.
# Usage: scripts/run-demo.sh BUILD [ARGUMENTS...]
set -euo pipefail
build=$(cd "${1:?usage: run-demo.sh BUILD [ARGUMENTS...]}" && pwd)
shift
if ! env | grep -q '^KOV_CDROM_[A-Z]='; then
  export KOV_CDROM_D="$build/content/demo/musicdisc"
fi
cd "${KOV_GAME_FOLDER:-$build/content/demo/game}"
exec "$build/game/kov" "$@"
