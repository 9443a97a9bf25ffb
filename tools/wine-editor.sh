#!/usr/bin/env bash
# Runs GuiBackendWine.exe (the toolkit's Win32 and GDI+ backend in-process) and OstinEditorWine.exe
# (the DLL's editor in a host window) under 32-bit wine with a private Xvfb (wine's X11 driver draws the
# windows), in a fresh prefix made for the run. Screenshots land in <build>/wine-editor/.
# usage: tools/wine-editor.sh path/to/windows-build-folder [linux-offscreen-reference.png]
set -euo pipefail

build=${1:?usage: tools/wine-editor.sh path/to/windows-build-folder [reference.png]}
reference=${2:-}
dll=$build/Ostin.dll
for f in "$build/GuiBackendWine.exe" "$build/OstinEditorWine.exe" "$dll" ${reference:+"$reference"}; do
  [ -f "$f" ] || { echo "wine-editor: $f not found" >&2; exit 1; }
done
source "$(dirname "$0")/wine-common.sh"
if wine_missing wine-editor Xvfb; then exit 0; fi

build=$(cd "$build" && pwd)
shots=$build/wine-editor
mkdir -p "$shots"
WINEPREFIX=$(mktemp -d "$build/wine-prefix.XXXXXX")
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all
unset WAYLAND_DISPLAY

# A display of our own: the first free number Xvfb finds, told through a pipe.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "wine-editor: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$displayfile")

started=$SECONDS
wine_boot wine-editor || exit 1
prepared=$SECONDS

# Runs one program; its closing line must report no failure.
failed=0
run() {
  local exe=$1
  shift
  local status=0 output closing
  output=$(timeout 300 wine "$exe" "$@" | tr -d '\r') || status=$?
  [ $status -ne 124 ] || echo "wine-editor: $(basename "$exe") timed out" >&2
  printf '%s\n' "$output"
  closing=$(tail -n 1 <<<"$output")
  if [ $status -ne 0 ] || ! grep -qE '^[0-9]+ passed, 0 failed$' <<<"$closing"; then
    echo "wine-editor: $(basename "$exe") FAILED (exit status $status, closing line \"$closing\")" >&2
    return 1
  fi
}

args=("$(winepath -w "$dll")" "$(winepath -w "$shots")")
[ -z "$reference" ] || args+=("$(winepath -w "$(cd "$(dirname "$reference")" && pwd)/$(basename "$reference")")")
run "$build/GuiBackendWine.exe" "$(winepath -w "$shots")" || failed=1
run "$build/OstinEditorWine.exe" "${args[@]}" || failed=1
finished=$SECONDS

echo "wine-editor: prefix $((prepared - started)) s, tests $((finished - prepared)) s, screenshots in $shots"
exit $failed
