// A render worked out in numbers: timing, transport, parameter writes and output files.
#pragma once

#include "tools/host/SimulatedTransport.h"
#include "tools/render/MidiInputCues.h"
#include "tools/render/RenderProgress.h"
#include "tools/render/WavFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ClockSource {
    Host,      // the plug-in follows the simulated host transport
    Internal,  // the plug-in runs its own clock; the host transport stays stopped
};

struct ParameterWrite {
    int32_t index = 0;
    float value = 0.0f;  // normalized
    std::string name;    // the plug-in's name of the parameter, for the report
    std::string shown;   // the plug-in's text of the value once written
};

struct RenderPlan {
    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    int64_t totalFrames = 0;

    double tempo = 120.0;  // the render's tempo: the transport's, or the plug-in's own
    TimeSignature signature;
    ClockSource clock = ClockSource::Host;
    double startQuarter = 0.0;
    double stopQuarter = -1.0;  // negative: plays to the end
    bool loop = false;
    double loopStartQuarter = 0.0;
    double loopEndQuarter = 0.0;

    int32_t program = -1;  // negative: the plug-in's current program
    std::vector<ParameterWrite> writes;  // applied in order after the program
    std::vector<ScheduledMidi> midiIn;   // sent to the plug-in, in frame order

    std::string wavPath;  // empty: no audio file
    bool allOutputs = false;
    WavSampleFormat wavFormat = WavSampleFormat::Float32;
    std::string midiPath;  // empty: no MIDI file
    RenderProgress::Mode progress = RenderProgress::Mode::Off;
};
