// Runs a render plan on an opened plug-in: drives the transport block by block, writes the
// WAV and MIDI files and measures what it wrote.
#include "tools/render/RenderSession.h"

#include "tools/host/TestHost.h"
#include "tools/render/MidiFileWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Renders a plan on a plug-in that is already open. run() opens the WAV file, sets up the
// transport and lets renderBlocks() push audio through the host into the meter and the file;
// afterwards it collects levels and recorded MIDI and writes the MIDI file. Each failure returns
// early with an error text, and ok is set only at the very end. The session holds references to
// host and plan, so both must outlive it. Names taken from pin labels lose their trailing spaces
// here.
std::string trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

RenderSession::RenderSession(TestHost& host, const RenderPlan& plan) : host_(host), plan_(plan) {}

RenderOutcome RenderSession::run()
{
    RenderOutcome outcome;
    // Also covers a host without a loaded effect, for which channelCount() returns 0.
    if (channelCount() == 0) {
        outcome.error = "the plug-in has no audio outputs";
        return outcome;
    }
    outcome.channelNames = channelNames();

    WavFileWriter wav;
    // With no path the writer is never opened, and renderBlocks() gets a null pointer and only
    // measures.
    if (!plan_.wavPath.empty() &&
        !wav.open(plan_.wavPath, channelCount(), static_cast<int>(plan_.sampleRate), plan_.wavFormat)) {
        outcome.error = wav.error();
        return outcome;
    }
    SimulatedTransport transport(plan_.sampleRate, plan_.tempo, plan_.signature);
    startTransport(transport);
    SignalMeter meter(channelCount());
    // Drops what the host recorded before the render, so the outcome holds only this render's
    // events.
    host_.clearRecords();
    // The host's position need not be 0 here. An event recorded at origin + 100 is reported at
    // sample 100.
    const int64_t origin = host_.blockStart();
    if (!renderBlocks(transport, wav.isOpen() ? &wav : nullptr, meter, outcome.error)) {
        return outcome;
    }
    // The file is closed explicitly so that an error in finishing it fails the render.
    if (wav.isOpen() && !wav.close()) {
        outcome.error = wav.error();
        return outcome;
    }
    outcome.frames = plan_.totalFrames;
    for (int c = 0; c < meter.channels(); ++c) {
        outcome.levels.push_back(meter.level(c));
    }
    // Event times count from the first rendered sample.
    outcome.midi = host_.midiOut();
    for (RecordedMidiEvent& event : outcome.midi) {
        event.samplePosition -= origin;
    }
    // Must follow the shift above, so that times in the file start at the first rendered sample
    // too.
    if (!plan_.midiPath.empty() && !writeMidiFile(outcome.midi, outcome.error)) {
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// An effect with 16 outputs gives 16 channels with allOutputs and the first 2 without; one with a
// single output gives 1 either way.
int32_t RenderSession::channelCount() const
{
    const AEffect* effect = host_.effect();
    const int32_t outputs = effect != nullptr ? std::clamp(effect->numOutputs, 0, TestHost::kMaxChannels) : 0;
    return plan_.allOutputs ? outputs : std::min(outputs, 2);
}

// Pin labels name pairs ("Ostin Mix", "Ostin 0"); the side tells the two channels apart.
std::vector<std::string> RenderSession::channelNames()
{
    std::vector<std::string> names;
    for (int32_t c = 0; c < channelCount(); ++c) {
        VstPinProperties pin{};
        std::string name;
        if (host_.dispatch(effGetOutputProperties, c, 0, &pin) != 0) {
            // A plug-in may fill the whole label without a terminator; the forced zero bounds the
            // string.
            pin.label[sizeof pin.label - 1] = '\0';
            name = trimmed(pin.label);
        }
        if (name.empty()) {
            name = "Output " + std::to_string(c);
        }
        if ((pin.flags & kVstPinIsStereo) != 0) {
            // Stereo pairs are taken to start at even outputs: a stereo label "Ostin 0" on outputs
            // 2 and 3 becomes "Ostin 0 L" and "Ostin 0 R".
            name += c % 2 == 0 ? " L" : " R";
        }
        names.push_back(name);
    }
    return names;
}

void RenderSession::startTransport(SimulatedTransport& transport) const
{
    if (plan_.clock == ClockSource::Internal) {
        return;  // a host that is not playing: the plug-in keeps its own time
    }
    if (plan_.loop) {
        transport.setLoop(plan_.loopStartQuarter, plan_.loopEndQuarter);
    }
    // Loop and stop are set before play(), so they hold from the first block. A negative
    // stopQuarter is passed on as it is and stands for no stop.
    transport.stopAt(plan_.stopQuarter);
    transport.play(plan_.startQuarter);
}

bool RenderSession::renderBlocks(SimulatedTransport& transport, WavFileWriter* wav, SignalMeter& meter,
                                 std::string& error)
{
    RenderProgress progress(stderr, plan_.progress, plan_.totalFrames, plan_.sampleRate);
    std::vector<const float*> channels(static_cast<size_t>(channelCount()));
    MidiInputFeed midiIn(plan_.midiIn);
    // done grows only by the frames rendered, so the loop relies on the transport returning at
    // least 1.
    for (int64_t done = 0; done < plan_.totalFrames;) {
        const int64_t left = plan_.totalFrames - done;
        // Compared in 64 bits before the cast. 1000 frames in blocks of 512 give 512 and then 488.
        const int32_t wanted = left < plan_.blockSize ? static_cast<int32_t>(left) : plan_.blockSize;
        // Blocks end where the transport loops or stops, as a host splits them there.
        const int32_t frames = transport.framesUntilNextChange(wanted);
        // Time info and the block's MIDI must be in place before process(), and the transport
        // advances only afterwards, so the plug-in sees the position of the block's first frame.
        host_.setTimeInfo(transport.timeInfo());
        midiIn.queueBlock(host_, done, frames);
        host_.process(frames);
        for (size_t c = 0; c < channels.size(); ++c) {
            // The output pointers are fetched again after each process() call.
            channels[c] = host_.output(static_cast<int32_t>(c));
        }
        meter.add(channels.data(), frames);
        if (wav != nullptr && !wav->write(channels.data(), frames)) {
            error = wav->error();
            return false;
        }
        transport.advance(frames);
        done += frames;
        progress.update(done);
    }
    // Reached only when all blocks were written; a write error returns without a completed
    // progress line.
    progress.finish();
    return true;
}

bool RenderSession::writeMidiFile(const std::vector<RecordedMidiEvent>& midi, std::string& error) const
{
    // Sample positions need the rate and tempo to become musical time. One tempo serves the whole
    // file; on the internal clock it is the plug-in's own.
    MidiFileWriter file(plan_.sampleRate, plan_.tempo);
    file.setTimeSignature(plan_.signature.numerator, plan_.signature.denominator);
    for (const RecordedMidiEvent& event : midi) {
        file.add(event.samplePosition, event.bytes[0], event.bytes[1], event.bytes[2]);
    }
    if (!file.write(plan_.midiPath)) {
        error = "cannot write " + plan_.midiPath;
        return false;
    }
    return true;
}
