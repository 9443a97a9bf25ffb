// Runs a render plan on an opened plug-in: drives the transport block by block, writes the
// WAV and MIDI files and measures what it wrote.
#pragma once

#include "tools/host/HostRecords.h"
#include "tools/render/RenderPlan.h"
#include "tools/render/SignalMeter.h"

#include <string>
#include <vector>

class TestHost;

struct RenderOutcome {
    bool ok = false;
    std::string error;
    int64_t frames = 0;
    std::vector<std::string> channelNames;  // of the channels written or measured
    std::vector<ChannelLevel> levels;
    std::vector<RecordedMidiEvent> midi;  // everything the plug-in sent, in order
};

class RenderSession {
public:
    RenderSession(TestHost& host, const RenderPlan& plan);

    RenderOutcome run();

private:
    int32_t channelCount() const;
    std::vector<std::string> channelNames();
    void startTransport(SimulatedTransport& transport) const;
    bool renderBlocks(SimulatedTransport& transport, WavFileWriter* wav, SignalMeter& meter, std::string& error);
    bool writeMidiFile(const std::vector<RecordedMidiEvent>& midi, std::string& error) const;

    TestHost& host_;
    const RenderPlan& plan_;
};
