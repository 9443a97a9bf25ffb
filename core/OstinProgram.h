// One program: name, the 183 normalized values, the connections and the neuron counts.
#pragma once

#include <cstddef>
#include <cstdint>

// The record is also the program chunk and, 43 in a row, the bank chunk: its bytes are
// what hosts store, so its layout never changes.
struct OstinProgram {
    static constexpr int kNameSize = 24;
    static constexpr int kValueCount = 183;
    static constexpr int kNeurons = 7;

    char name[kNameSize];                       // zero-terminated, at most 23 characters
    float values[kValueCount];                  // normalized, in parameter order
    uint8_t connections[kNeurons * kNeurons];   // [7a + b] non-zero: neuron a pulses b
    uint8_t reserved[3];                        // written as 0, ignored when read
    int32_t counts[kNeurons];                   // each neuron's count at the last program change

    uint8_t& connection(int from, int to) { return connections[kNeurons * from + to]; }
};

static_assert(sizeof(OstinProgram) == 836, "program chunk size");
static_assert(offsetof(OstinProgram, name) == 0, "program layout");
static_assert(offsetof(OstinProgram, values) == 24, "program layout");
static_assert(offsetof(OstinProgram, connections) == 756, "program layout");
static_assert(offsetof(OstinProgram, reserved) == 805, "program layout");
static_assert(offsetof(OstinProgram, counts) == 808, "program layout");
