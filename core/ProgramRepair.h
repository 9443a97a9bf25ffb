// Makes a program record restored from outside data safe for the engine and the editor.
#pragma once

#include "core/OstinProgram.h"

// A chunk is whatever the host hands back: the name gets a terminator, values outside
// 0..1 are clamped (NaN becomes 0), connection bytes become 0 or 1, counts 0..6 and the
// reserved bytes 0. A record the effect wrote itself passes unchanged.
void repairRestoredProgram(OstinProgram& program);

// A neuron count limited to 0..6: thresholds stop at 6, and the neuron display draws
// count + 1 of its seven points.
inline int32_t repairedCount(int32_t count) { return count < 0 ? 0 : (count > 6 ? 6 : count); }
