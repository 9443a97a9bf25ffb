// What the renderer knows of Ostin's own parameters beyond the host interface: long names,
// note numbers of the voice pitches, the tempo curve.
#pragma once

#include "params/OstinParameterManager.h"

#include <string>

class TestHost;

class OstinParameterCatalog {
public:
    // True when the loaded plug-in is Ostin with this parameter table: id, count and every
    // short name agree. Nothing else here may be used for another plug-in.
    bool describes(TestHost& host);

    std::string longName(int index);
    // The MIDI note a voice sends for its Pitch parameter at this normalized value.
    int voiceNote(int voice, float normalizedPitch);
    float tempoToNormalized(double bpm);
    double tempoOf(float normalizedTempo);

private:
    OstinParameterManager manager_;
};
