#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Ostin and shows what a host sees of it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

build/ostin-render --plugin build/Ostin.so --info
