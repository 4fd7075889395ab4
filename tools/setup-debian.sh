#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need; quick when they are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libxi-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev libjpeg-dev zlib1g-dev libpixman-1-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick
)
# xvfb, xdotool and imagemagick run the real program on a virtual screen and
# check its screenshots (tools/screen-test.sh, part of CI).
# Developers who run the fuzz targets (README) also want clang-14 and
# libclang-rt-14-dev; neither CI nor the normal build needs them.

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
