#!/usr/bin/env bash
# Sets up a Debian 12 machine (only what is missing), builds the game and its
# data tree, and starts it. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target tobrik gamedata_tree
exec build/game/tobrik "$@"
