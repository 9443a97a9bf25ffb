#!/usr/bin/env bash
# Fails unless the AVX2-compiled files define no code but their own: Ostin::renderLanesWide and
# that of the eight-lane types in the render file, ostin_voice::prepareRunWide in the voice's
# envelope file, stereo_fx::runSubBlockWide in the FX's. An out-of-line copy of a shared inline
# function there could be linked in for everyone, and run on processors without AVX2. Shared
# data (exception-handling references) is harmless.
# usage: tools/check-wide-lanes.sh NM OBJECT-FILES...  (the AVX2 ones are picked out)
set -euo pipefail
nm=${1:?usage: tools/check-wide-lanes.sh NM OBJECT-FILES...}
shift
render=""
voice=""
fx=""
for f in "$@"; do
  case $f in
    *OstinRenderWide.cpp.o*) render=$f ;;
    *ostin_voice_wide.cpp.o*) voice=$f ;;
    *StereoFxDelayWide.cpp.o*) fx=$f ;;
  esac
done
# The files are compiled for AVX2 in the same builds, the ones that have the render file.
if [ -z "$render" ]; then
  echo "check-wide-lanes: this build has no eight-lane render file"
  exit 0
fi

# check OBJECT FUNCTION [OWN-TYPES]: OBJECT defines the code of FUNCTION and of OWN-TYPES only.
status=0
check() {
  local object=$1 function=$2 own=${3:-}
  if [ -z "$object" ]; then
    echo "check-wide-lanes: no object file for $function given"
    status=1
    return
  fi
  local code
  code=$("$nm" -C --defined-only "$object" | awk '$2 == "T" || $2 == "W" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')
  if [ -n "$own" ]; then code=$(echo "$code" | grep -Ev "$own" || true); fi
  if [ "$code" != "$function" ]; then
    echo "check-wide-lanes: $object defines code besides $function:"
    echo "$code"
    status=1
  else
    echo "check-wide-lanes: $object defines $function only"
  fi
}
# Code of the eight-lane types exists in the render file alone, so its copies are its own.
check "$render" "Ostin::renderLanesWide(float**, int, int)" 'bmsp_f8|bmsp_i8|bmsp_m8|bmsp_tables8|ostin_voice_lanes_wide'
check "$voice" "ostin_voice::prepareRunWide(float*, float*, float*, int)"
check "$fx" "stereo_fx::runSubBlockWide(stereo_fx::FxState&, stereo_fx::Side const&, stereo_fx::Side const&)"
exit $status
