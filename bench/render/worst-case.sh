#!/usr/bin/env bash
# The worst case through ostin-render: program 41 on the internal clock with all seven voices
# struck as a chord every 4 blocks of 512, cross FM and AM and the FX up.
#   worst-case.sh RENDER [SECONDS] [extra ostin-render options...]
# With `callgrind` as the first argument the render runs under callgrind, counting only the
# plug-in's render calls, and the instructions per output sample are printed; KEEP_CALLGRIND=FILE
# keeps the profile, CALLGRIND_OPTIONS adds options (e.g. --dump-instr=yes for callgrind_annotate's
# per-instruction counts).
set -euo pipefail
callgrind=0
if [[ "${1:-}" == callgrind ]]; then callgrind=1; shift; fi
render=$1
seconds=${2:-5}
shift $(( $# >= 2 ? 2 : 1 ))
block=512
rate=44100
notes=()
chord_samples=$((4 * block))
total=$(awk -v s="$seconds" -v r="$rate" 'BEGIN { printf "%d", s * r }')
for ((at = 0; at < total; at += chord_samples)); do
  t=$(awk -v a="$at" -v r="$rate" 'BEGIN { printf "%.6fs", a / r }')
  for note in 60 62 64 65 67 69 71; do notes+=(--note "$t:$note:100"); done
done
# Delay feedback, FX level and FX mute by index; per voice its FM and AM sends and receives
# (20v + 16 .. 19) and its FX send (140 + 4v).
settings=(--set 174=0.9 --set 177=1 --set 178=0)
for v in 0 1 2 3 4 5 6; do
  for k in 16 17 18 19; do settings+=(--set "$((20 * v + k))=0.8"); done
  settings+=(--set "$((140 + 4 * v))=1")
done
cmd=("$render" --program 41 --clock internal --block "$block" --seconds "$seconds" "${settings[@]}" "${notes[@]}" "$@")
if [[ $callgrind == 0 ]]; then exec "${cmd[@]}"; fi
out=$(mktemp -d)
read -r -a extra <<<"${CALLGRIND_OPTIONS:-}"
valgrind --tool=callgrind "${extra[@]}" --callgrind-out-file="$out/cg" --toggle-collect='Ostin::processReplacing*' --toggle-collect='Ostin::processEvents*' "${cmd[@]}" >/dev/null 2>"$out/log"
# awk reads to the end: leaving early would stop callgrind_annotate with SIGPIPE, which pipefail
# turns into a silent exit on large profiles.
ir=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ && ir == "" { ir = $1; gsub(",", "", ir) } END { print ir }')
awk -v ir="$ir" -v n="$total" 'BEGIN { printf "%s instructions, %d samples: %.1f instructions per output sample\n", ir, n, ir / n }'
if [[ -n "${KEEP_CALLGRIND:-}" ]]; then cp "$out/cg" "$KEEP_CALLGRIND"; fi
rm -rf "$out"
