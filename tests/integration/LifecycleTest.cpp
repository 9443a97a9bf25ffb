// Sample-rate changes and suspend / resume through the built plug-in.
#include "tests/integration/EngineHostTest.h"

using namespace ostin;

namespace {

class LifecycleTest : public EngineHostTest {
protected:
    bool loadAt(double rate)
    {
        host.answers().sampleRate = rate;
        if (!load())
            return false;
        distinctPitches();
        set(mixerParameter(0, kMixerMute), 0.0f);
        return true;
    }

    Channels playOnce(int32_t frames)
    {
        useHostClock(0, 1.0, 120.0, true);
        host.process(16);
        hostTime(1.0, 120.0, false);
        return render(frames, 512);
    }

    // Samples after a change of parameter index until the mix over the voice has fallen
    // to 1/e of its settled value.
    double fallSamples(double rate, int index)
    {
        EXPECT_TRUE(loadAt(rate));
        set(voiceParameter(0, kVoiceAmpDecayTime), 1.0f);  // two seconds
        const Channels settled = playOnce(static_cast<int32_t>(0.1 * rate));
        const size_t last = settled[0].size() - 1;
        const double before = settled[0][last] / static_cast<double>(settled[2][last]);
        set(index, 0.0f);
        const Channels after = render(static_cast<int32_t>(0.1 * rate), 512);
        for (size_t j = 0; j < after[0].size(); ++j)
            if (after[2][j] != 0.0f && after[0][j] / static_cast<double>(after[2][j]) < before / M_E)
                return static_cast<double>(j);
        return -1.0;
    }

    static int zeroCrossings(const std::vector<float>& signal, size_t from, size_t to)
    {
        int crossings = 0;
        for (size_t j = from + 1; j < to; ++j)
            crossings += (signal[j - 1] < 0.0f) != (signal[j] < 0.0f) ? 1 : 0;
        return crossings;
    }
};

TEST_F(LifecycleTest, VoicesAndClockFollowTheSampleRate)
{
    const double rates[] = {44100.0, 48000.0, 96000.0};
    for (double rate : rates) {
        ASSERT_TRUE(loadAt(rate));
        set(voiceParameter(0, kVoicePitch), note(57));  // 440 Hz
        set(voiceParameter(0, kVoiceAmpDecayTime), 1.0f);
        useInternalClock(120.0, 2, true);
        const Channels out = render(static_cast<int32_t>(0.3 * rate), 512);
        // A 16th at 120 bpm is 0.125 s at any rate.
        const auto on = noteOns();
        ASSERT_EQ(on.size(), 2u) << rate;
        EXPECT_NEAR(static_cast<double>(on[0].samplePosition), 0.125 * rate, 1.0) << rate;
        EXPECT_NEAR(static_cast<double>(on[1].samplePosition), 0.25 * rate, 1.0) << rate;
        // 440 Hz: 880 zero crossings a second, counted over 0.1 s of the first note.
        const size_t start = static_cast<size_t>(on[0].samplePosition) + 100;
        const int crossings = zeroCrossings(out[2], start, start + static_cast<size_t>(0.1 * rate));
        EXPECT_NEAR(crossings, 88, 2) << rate;
    }
}

TEST_F(LifecycleTest, MasterAndFxSmoothersKeepTheirBuildTimeConstants)
{
    // The level smoothers follow the rate: the same fall takes twice the samples at twice the
    // rate. The master smoother keeps its 44100 Hz coefficient: the same number of samples.
    const double levelAt44 = fallSamples(44100.0, mixerParameter(0, kMixerLevel));
    const double levelAt88 = fallSamples(88200.0, mixerParameter(0, kMixerLevel));
    const double masterAt44 = fallSamples(44100.0, kMasterLevel);
    const double masterAt88 = fallSamples(88200.0, kMasterLevel);
    ASSERT_GT(levelAt44, 0.0);
    ASSERT_GT(masterAt44, 0.0);
    EXPECT_NEAR(levelAt88 / levelAt44, 2.0, 0.2);
    EXPECT_NEAR(masterAt88, masterAt44, 16.0);
}

TEST_F(LifecycleTest, SuspendSilencesButKeepsCountsAndClockPosition)
{
    ASSERT_TRUE(loadAt(44100.0));
    set(voiceParameter(0, kVoiceThreshold), threshold(1));
    set(mixerParameter(0, kMixerFxSend), 1.0f);
    set(kLeftDelaySync, 0.0f);
    set(kRightDelaySync, 0.0f);
    set(kLeftDelayTime, 100.0f / 1999.0f);
    set(kRightDelayTime, 150.0f / 1999.0f);
    set(kDelayFeedback, 1.0f);
    useInternalClock(120.0, 2, true);
    render(17000, 500);  // ticks at 5513 (count 1), 11025 (plays), 16538 (count 1)
    ASSERT_EQ(noteOns().size(), 1u);
    ASSERT_GT(peak(render(500, 500)[0]), 0.001);  // the echoes ring on
    host.suspend();
    host.resume();
    const Channels quiet = render(22000 - 17500, 500);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_TRUE(allZero(quiet[channel])) << "output " << channel;
    host.clearRecords();
    render(1000, 500);
    // The kept count and the kept position: voice 0 plays on the next 16th of the grid.
    const auto on = noteOns();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_NEAR(static_cast<double>(on[0].samplePosition), 4 * 5512.5, 1.0);
}

TEST_F(LifecycleTest, UnusableSampleRatesAreIgnored)
{
    ASSERT_TRUE(loadAt(44100.0));
    const float rates[] = {0.0f, -44100.0f, NAN, INFINITY, 1.0e12f};
    for (float rate : rates)
        host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    useInternalClock(120.0, 2, true);
    render(12000, 512);
    const auto on = noteOns();
    ASSERT_EQ(on.size(), 2u);
    EXPECT_NEAR(static_cast<double>(on[0].samplePosition), 5512.5, 1.0);
}

}  // namespace
