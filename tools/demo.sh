#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Ostin and shows what a host sees of it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

build/ostin-render --plugin build/Ostin.so --info

# A handful of factory programs, eight bars each on the host transport at 120 bpm, as
# WAV and MIDI files in out/.
mkdir -p out
for program in 0 3 12 16 26 31 40; do
  title=$(build/ostin-render --plugin build/Ostin.so --program "$program" --bars 0.01 | sed -n 's/^  program *[0-9]* "\(.*\)"$/\1/p')
  stem=$(printf '%s' "$title" | tr 'A-Z' 'a-z' | sed 's/ - /-/; s/[^a-z0-9]\{1,\}/-/g')
  build/ostin-render --plugin build/Ostin.so --program "$program" --bars 8 --tempo 120 \
    --out "out/$stem.wav" --midi-out "out/$stem.mid" | grep -E 'program|Mix|midi'
done
