#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both plug-ins (Ostin.so and the 32-bit Ostin.dll)
# and renders every factory program to WAV and MIDI in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-win -j "$jobs"
echo "built build/Ostin.so and build-win/Ostin.dll"

# Each program four bars on the host transport at 120 bpm, as it plays in a host: one
# 24-bit WAV of the stereo mix and one MIDI file of the notes Ostin sends, per program.
rm -rf out
build/ostin-render --all-programs out --bars 4 --tempo 120 --pcm24
echo "rendered the factory bank into out/"
