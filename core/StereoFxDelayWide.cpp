// The FX delay's whole sub-block run compiled for AVX2 in optimised builds (core/CMakeLists.txt)
// and called only where the processor has it. It must define nothing but its own function: an
// out-of-line copy of a shared inline function (the band sections') compiled here could be the
// copy the linker picks for the whole plug-in, hence `flatten` (tools/check-wide-lanes.sh checks
// the object file).
#include "core/StereoFxLanes.h"

__attribute__((flatten)) int stereo_fx::runSubBlockWide(FxState& fx, const Side& left, const Side& right)
{
    return runAhead<kLongestRun>(fx, left, right, kLongestRun);
}
