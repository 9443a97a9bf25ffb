#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, testing and demoing Ostin.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libcairo2-dev libx11-dev libxfixes-dev libxtst-dev xdotool libfreetype-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  libsndfile1-dev sox libsox-fmt-all
  xvfb xauth x11-utils imagemagick
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  dpkg-dev unzip
  wine wine32:i386 fonts-wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  # 32-bit wine, which runs the Windows smoke test, comes from the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
