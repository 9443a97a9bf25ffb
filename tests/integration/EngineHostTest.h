// Fixture for tests through the built plug-in: loads Ostin.so in the test host and gives
// the parameter settings and renders the engine tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"

class EngineHostTest : public ::testing::Test {
protected:
    using Channels = std::vector<std::vector<float>>;
    static constexpr int kInitProgram = 41;

    void SetUp() override { ASSERT_TRUE(load()) << host.error(); }

    bool load()
    {
        host.clearRecords();
        if (!host.load(OSTIN_PLUGIN_PATH))
            return false;
        timelineStart = host.blockStart();
        host.open();
        // Factory program 42, the Init kit: seven equal voices, voice 0 muted, no connections.
        host.dispatch(effSetProgram, 0, kInitProgram);
        return true;
    }

    void set(int index, float normalized) { host.setParameter(index, normalized); }

    // Normalized values of plain settings, from the ranges of the parameter table.
    static float threshold(int k) { return static_cast<float>(k / 6.0); }
    static float note(int n) { return static_cast<float>(n / 100.0); }
    static float tempo(double bpm) { return static_cast<float>((bpm - 20.0) / 220.0); }
    static float clockRate(int thirtySeconds) { return thirtySeconds >= 4 ? 1.0f : thirtySeconds >= 2 ? 0.5f : 0.0f; }
    static float clockMode(int mode) { return static_cast<float>(mode / 2.0); }
    static float solo(int voice) { return static_cast<float>((voice + 1) / 7.0); }

    void useInternalClock(double bpm, int thirtySeconds, bool play)
    {
        set(ostin::kClockMode, clockMode(2));
        set(ostin::kTempo, tempo(bpm));
        set(ostin::kClockRate, clockRate(thirtySeconds));
        set(ostin::kPlayStop, play ? 1.0f : 0.0f);
    }

    void useHostClock(int mode, double ppq, double bpm, bool playing, int32_t denominator = 4)
    {
        set(ostin::kClockMode, clockMode(mode));
        hostTime(ppq, bpm, playing, denominator);
    }

    void hostTime(double ppq, double bpm, bool playing, int32_t denominator = 4)
    {
        VstTimeInfo time{};
        time.sampleRate = 44100.0;
        time.ppqPos = ppq;
        time.tempo = bpm;
        time.timeSigNumerator = denominator == 8 ? 6 : 4;
        time.timeSigDenominator = denominator;
        time.flags = kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | (playing ? kVstTransportPlaying : 0);
        host.setTimeInfo(time);
    }

    // Voice v plays alone in the mix: unmuted, its own pitch so its MIDI notes tell it apart.
    void distinctPitches()
    {
        for (int v = 0; v < ostin::kVoiceCount; ++v)
            set(ostin::voiceParameter(v, ostin::kVoicePitch), note(40 + v));
    }
    static int voiceOfNote(int noteNumber) { return noteNumber - 40; }

    // Renders frames in blocks and returns all sixteen outputs joined.
    Channels render(int32_t frames, int32_t blockSize)
    {
        Channels joined(16);
        for (int32_t done = 0; done < frames; done += blockSize) {
            const int32_t n = std::min(blockSize, frames - done);
            host.process(n);
            for (int c = 0; c < 16; ++c)
                joined[c].insert(joined[c].end(), host.output(c), host.output(c) + n);
        }
        return joined;
    }

    // MIDI out with positions counted from the start of the current instance.
    std::vector<RecordedMidiEvent> midiOut() const
    {
        std::vector<RecordedMidiEvent> events = host.midiOut();
        for (RecordedMidiEvent& e : events)
            e.samplePosition -= timelineStart;
        return events;
    }
    int64_t elapsed() const { return host.blockStart() - timelineStart; }

    std::vector<RecordedMidiEvent> midiWithStatus(uint8_t status) const
    {
        std::vector<RecordedMidiEvent> found;
        for (const RecordedMidiEvent& e : midiOut())
            if (e.bytes[0] == status)
                found.push_back(e);
        return found;
    }
    std::vector<RecordedMidiEvent> noteOns() const { return midiWithStatus(0x90); }
    std::vector<RecordedMidiEvent> noteOffs() const { return midiWithStatus(0x80); }

    static bool allZero(const std::vector<float>& signal)
    {
        for (float x : signal)
            if (x != 0.0f)
                return false;
        return true;
    }

    static double peak(const std::vector<float>& signal, size_t from = 0, size_t to = SIZE_MAX)
    {
        double p = 0.0;
        for (size_t i = from; i < std::min(to, signal.size()); ++i)
            p = std::max(p, static_cast<double>(std::fabs(signal[i])));
        return p;
    }

    // Voice 0 unmuted, all voices on their own pitches.
    bool loadVoiceZero()
    {
        if (!load())
            return false;
        distinctPitches();
        set(ostin::mixerParameter(0, ostin::kMixerMute), 0.0f);
        return true;
    }

    TestHost host;
    int64_t timelineStart = 0;
};
