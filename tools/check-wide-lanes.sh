#!/usr/bin/env bash
# Fails unless the AVX2-compiled render file defines no code but Ostin::renderLanesWide and that
# of the eight-lane types: an out-of-line copy of a shared inline function there could be linked
# in for everyone, and run on processors without AVX2. Shared data (exception-handling
# references) is harmless.
# usage: tools/check-wide-lanes.sh NM OBJECT-FILES...  (the OstinRenderWide one is picked out)
set -euo pipefail
nm=${1:?usage: tools/check-wide-lanes.sh NM OBJECT-FILES...}
shift
object=""
for f in "$@"; do
  case $f in *OstinRenderWide.cpp.o*) object=$f ;; esac
done
if [ -z "$object" ]; then
  echo "check-wide-lanes: this build has no eight-lane render file"
  exit 0
fi
# Code of the eight-lane types exists in this file alone, so its copies are its own.
code=$("$nm" -C --defined-only "$object" | awk '$2 == "T" || $2 == "W" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
  grep -Ev 'bmsp_f8|bmsp_i8|bmsp_m8|bmsp_tables8|ostin_voice_lanes_wide' || true)
if [ "$code" != "Ostin::renderLanesWide(int)" ]; then
  echo "check-wide-lanes: $object defines code besides Ostin::renderLanesWide:"
  echo "$code"
  exit 1
fi
echo "check-wide-lanes: $object defines Ostin::renderLanesWide only"
