#!/usr/bin/env bash
# Plays the same host scenes through the Linux Ostin.so and, under 32-bit wine in a fresh prefix,
# through the Windows Ostin.dll, and compares the two scene files: texts, chunks and MIDI byte
# for byte, audio bit for bit (further options go to ostin-scenes-compare, e.g.
# --tolerance-dbfs=-120 in place of the default --exact).
set -euo pipefail

linux=${1:?usage: tools/compare-builds.sh linux-build-folder windows-build-folder [compare options]}
windows=${2:?usage: tools/compare-builds.sh linux-build-folder windows-build-folder [compare options]}
shift 2
options=("$@")
((${#options[@]})) || options=(--exact)
for f in "$linux/Ostin.so" "$linux/ostin-scenes" "$linux/ostin-scenes-compare" \
         "$windows/Ostin.dll" "$windows/ostin-scenes.exe"; do
  [ -f "$f" ] || { echo "compare-builds: $f not found" >&2; exit 1; }
done
source "$(dirname "$0")/wine-common.sh"
if wine_missing compare-builds; then exit 0; fi

# The scene files (about 600 MB each), the prefix and the assignments folder live here only.
work=$(mktemp -d "$(cd "$linux" && pwd)/compare-builds.XXXXXX")
export WINEPREFIX=$work/wine-prefix WINEARCH=win32 WINEDEBUG=-all XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  [ -d "$WINEPREFIX" ] && { wineserver -w 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$XDG_CONFIG_HOME"

started=$SECONDS
"$linux/ostin-scenes" "$linux/Ostin.so" "$work/linux.scenes"
linuxDone=$SECONDS
wine_boot compare-builds || exit 1
status=0
timeout 300 wine "$windows/ostin-scenes.exe" "$(winepath -w "$windows/Ostin.dll")" \
  "$(winepath -w "$work/windows.scenes")" || status=$?
wineserver -w
[ $status -eq 0 ] || { echo "compare-builds: the Windows scene dump failed (exit status $status)" >&2; exit 1; }
windowsDone=$SECONDS

echo "compare-builds: Linux dump $((linuxDone - started)) s, wine prefix and Windows dump $((windowsDone - linuxDone)) s"
"$linux/ostin-scenes-compare" "$work/linux.scenes" "$work/windows.scenes" "${options[@]}"
