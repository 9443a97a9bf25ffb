#!/usr/bin/env bash
# Runs OstinDllSmoke.exe on the built Ostin.dll under 32-bit wine, in a fresh prefix made for the run.
set -euo pipefail

build=${1:?usage: tools/wine-smoke.sh path/to/windows-build-folder}
exe=$build/OstinDllSmoke.exe
dll=$build/Ostin.dll
for f in "$exe" "$dll"; do
  [ -f "$f" ] || { echo "wine-smoke: $f not found" >&2; exit 1; }
done
source "$(dirname "$0")/wine-common.sh"
if wine_missing wine-smoke; then exit 0; fi

# A prefix of its own under the build folder: nothing of an earlier run or of the user's.
WINEPREFIX=$(mktemp -d "$(cd "$build" && pwd)/wine-prefix.XXXXXX")
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY  # nothing here draws; no window may appear or hang on a display
cleanup() {
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

started=$SECONDS
wine_boot wine-smoke || exit 1
prepared=$SECONDS

status=0
# The executable prints CRLF line ends; its stderr and wine's pass straight through.
output=$(timeout 300 wine "$exe" "$(winepath -w "$dll")" | tr -d '\r') || status=$?
[ $status -ne 124 ] || { echo "wine-smoke: timed out" >&2; wineserver -k || true; }
printf '%s\n' "$output"
wineserver -w
finished=$SECONDS

closing=$(tail -n 1 <<<"$output")
echo "wine-smoke: prefix $((prepared - started)) s, smoke test $((finished - prepared)) s"
if [ $status -ne 0 ] || ! grep -qE '^[0-9]+ passed, 0 failed$' <<<"$closing"; then
  echo "wine-smoke: FAILED (exit status $status, closing line \"$closing\")" >&2
  exit 1
fi
