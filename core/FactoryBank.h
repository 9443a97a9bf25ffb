// The factory bank built into the library: 43 programs as plain constant data.
#pragma once

#include <cstdint>

// One row of the factory bank, laid out like the tables it is copied from: the effect
// copies it into its own program records once, at construction.
struct FactoryProgram {
    static constexpr int kNameSize = 24;
    static constexpr int kValueCount = 183;
    static constexpr int kNeurons = 7;

    char name[kNameSize];                         // "NN - Title", zero-terminated
    float values[kValueCount];                    // normalized, in parameter order
    uint8_t connections[kNeurons * kNeurons];     // [7a + b] == 1: neuron a pulses b
    uint8_t counts[kNeurons];                     // each neuron's count, 0..6
};

constexpr int kFactoryProgramCount = 43;

// Program p (0..42) of the factory bank; null for any other p.
const FactoryProgram* factoryProgram(int p);
