#!/usr/bin/env bash
# Instructions per output sample of each second after a burst, from callgrind, against a fresh
# idle instance's same second: ostin-worst-case's "after" mode dumps a profile per window.
#   tail-windows.sh OSTIN_WORST_CASE PLUGIN [BURST_SECONDS] [WINDOWS] [BLOCK]
set -euo pipefail
tool=$1 plugin=$2 burst=${3:-5} windows=${4:-60} block=${5:-512}
out=$(mktemp -d)
valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='Ostin::processReplacing*' \
  --toggle-collect='Ostin::processEvents*' "$tool" "$plugin" after "$burst" "$windows" "$block" >/dev/null 2>"$out/log"
samples=$(( 44100 / block * block ))
echo "second  after-sound  fresh-idle  ratio   (instructions per output sample)"
for ((w = 0; w < windows; ++w)); do
  a=$(awk '/^(summary|totals):/ { print $2; exit }' "$out/cg.$((2 * w + 2))")
  f=$(awk '/^(summary|totals):/ { print $2; exit }' "$out/cg.$((2 * w + 3))")
  awk -v w="$w" -v a="$a" -v f="$f" -v n="$samples" 'BEGIN { printf "%6d  %11.1f  %10.1f  %5.2f\n", w, a / n, f / n, a / f }'
done
rm -rf "$out"
