// A MIDI assignment table as its (controller, parameter) pairs in table order, for comparisons.
#pragma once

#include <utility>
#include <vector>

#include "params/MidiAssignmentTable.h"

using Pairs = std::vector<std::pair<int, int>>;  // (controller, parameter)

inline Pairs pairsOf(const MidiAssignmentTable& table)
{
    Pairs pairs;
    for (const MidiAssignment& a : table.entries())
        pairs.emplace_back(a.controller, a.parameter);
    return pairs;
}
