// Fixture for the program, chunk and MIDI tests through the built plug-in: a settings folder
// of its own, the plug-in loaded in the test host, and small render helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/OstinProgram.h"
#include "tests/tools/TempFolder.h"
#include "tools/host/TestHost.h"

class BankHostTest : public ::testing::Test {
protected:
    static constexpr int kInitProgram = 41;  // "42 - Init": seven equal voices, no network
    static constexpr int32_t kProgramBytes = 836;
    static constexpr int32_t kBankBytes = 35948;

    // The assignments file lives under XDG_CONFIG_HOME; never the user's own.
    void SetUp() override
    {
        ASSERT_FALSE(config.path().empty());
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    }

    std::string assignmentsPath() const { return (config.path() / "Brightmoor" / "Ostin MIDI Assignments.txt").string(); }

    void writeAssignments(const std::string& text)
    {
        std::filesystem::create_directories(config.path() / "Brightmoor");
        std::ofstream(assignmentsPath()) << text;
    }

    void load()
    {
        ASSERT_TRUE(host.load(OSTIN_PLUGIN_PATH)) << host.error();
        host.open();
    }

    void selectProgram(int program) { host.dispatch(effSetProgram, 0, program); }

    // The chunk bytes as the host would store them.
    std::vector<uint8_t> chunk(bool preset) { return host.chunk(preset); }

    intptr_t restore(std::vector<uint8_t> bytes, bool preset, intptr_t size = -1)
    {
        return host.dispatch(effSetChunk, preset ? 1 : 0, size < 0 ? static_cast<intptr_t>(bytes.size()) : size,
                             bytes.data());
    }

    static OstinProgram record(const std::vector<uint8_t>& bytes, int program = 0)
    {
        OstinProgram p;
        std::memcpy(&p, bytes.data() + program * sizeof(OstinProgram), sizeof p);
        return p;
    }

    static std::vector<uint8_t> bytesOf(const OstinProgram& p)
    {
        const auto* b = reinterpret_cast<const uint8_t*>(&p);
        return std::vector<uint8_t>(b, b + sizeof p);
    }

    // Renders blocks and returns the chosen outputs joined.
    std::vector<std::vector<float>> render(int32_t frames, int32_t block = 512)
    {
        std::vector<std::vector<float>> out(16);
        for (int32_t done = 0; done < frames; done += block) {
            const int32_t n = std::min(block, frames - done);
            host.process(n);
            for (int c = 0; c < 16; ++c)
                out[c].insert(out[c].end(), host.output(c), host.output(c) + n);
        }
        return out;
    }

    static float peak(const std::vector<float>& signal)
    {
        float p = 0.0f;
        for (float x : signal)
            p = std::max(p, std::fabs(x));
        return p;
    }

    static bool allFinite(const std::vector<std::vector<float>>& out)
    {
        for (const auto& channel : out)
            for (float x : channel)
                if (!std::isfinite(x))
                    return false;
        return true;
    }

    // Renders with the host transport playing from the start of its timeline, the position
    // moving on with every block as a host's does.
    std::vector<std::vector<float>> renderPlaying(int32_t frames, double bpm = 120.0, int32_t block = 512)
    {
        std::vector<std::vector<float>> out(16);
        for (int32_t done = 0; done < frames; done += block) {
            hostTime(done * bpm / 60.0 / 44100.0, bpm, true);
            const int32_t n = std::min(block, frames - done);
            host.process(n);
            for (int c = 0; c < 16; ++c)
                out[c].insert(out[c].end(), host.output(c), host.output(c) + n);
        }
        return out;
    }

    // Host time at a position, transport playing or stopped, 4/4.
    void hostTime(double ppq, double bpm, bool playing)
    {
        VstTimeInfo time{};
        time.sampleRate = 44100.0;
        time.ppqPos = ppq;
        time.tempo = bpm;
        time.timeSigNumerator = 4;
        time.timeSigDenominator = 4;
        time.flags = kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | (playing ? kVstTransportPlaying : 0);
        host.setTimeInfo(time);
    }

    TempFolder config;
    TestHost host;
};
