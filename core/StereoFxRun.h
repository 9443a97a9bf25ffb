// What the FX delay's runs in lanes work on, shared by the files that compile them
// (core/StereoFxLanes.h) and by the engine, which can make a whole sub-block's run beside its
// voices (StereoFxDelay::beginSubBlockRun).
#pragma once

#include "dsp/BandSection.h"

namespace stereo_fx {

constexpr int kLongestRun = 16;  // samples a run read ahead works on at once

// One side's share of a run: what it sends, where its return goes, where its line is written
// and read (the newer read one sample after the older), and the read's weights.
struct Side {
    const float* send;
    float* out;
    float* write;
    const float* older;
    const float* newer;
    float weight;
    float rest;
};

// What a run works on: the band sections, the feedback gain, what the lines gave last and the
// size at which a value counts as signal.
struct FxState {
    BandSectionLanes::Saved* bands;
    float feedback;
    float* delayed;
    float floor;
};

// A whole sub-block's run as StereoFxDelay::beginSubBlockRun hands it out: its state points
// into its own copy of what the lines gave last.
struct SubBlockRun {
    FxState state;
    Side left;
    Side right;
    float delayed[2];
};

// runAhead<kLongestRun> compiled for AVX2 (StereoFxDelayWide.cpp); call only where the
// processor has it.
int runSubBlockWide(FxState& fx, const Side& left, const Side& right);

}  // namespace stereo_fx
