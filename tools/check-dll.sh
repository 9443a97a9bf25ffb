#!/usr/bin/env bash
# Fails unless the DLL exports exactly VSTPluginMain and imports only Windows system DLLs.
set -euo pipefail

dll=${1:?usage: tools/check-dll.sh path/to/Ostin.dll}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
[ -f "$dll" ] || { echo "check-dll: $dll not found" >&2; exit 1; }

headers=$("$objdump" -p "$dll")

# Export names: the rows after the "[Ordinal/Name Pointer] Table" heading.
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
               table && /^[[:space:]]*\[ *[0-9]+\]/ {print $NF; next}
               table {table = 0}' <<<"$headers" | sort -u)
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -u)

# Windows system DLLs a plug-in may rely on (compared case-insensitively).
allowed='^(kernel32|user32|gdi32|gdiplus|advapi32|ole32|oleaut32|msvcrt|shell32|shlwapi|comctl32|comdlg32|uuid|winmm|version|imm32|ws2_32|api-ms-win-.*)\.dll$'

status=0
if [ "$exports" != "VSTPluginMain" ]; then
  echo "check-dll: exports must be exactly VSTPluginMain, found: ${exports:-nothing}" >&2
  status=1
fi
while read -r name; do
  [ -n "$name" ] || continue
  if ! grep -qiE "$allowed" <<<"$name"; then
    echo "check-dll: imports non-system DLL $name" >&2
    status=1
  fi
done <<<"$imports"
[ -n "$imports" ] || { echo "check-dll: no import table found" >&2; status=1; }

if [ $status -eq 0 ]; then
  echo "check-dll: $dll exports VSTPluginMain only; imports $(tr '\n' ' ' <<<"$imports")"
fi
exit $status
