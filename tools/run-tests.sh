#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the test suites.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd build
ctest --output-on-failure -j "$(nproc)"
