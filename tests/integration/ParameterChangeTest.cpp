// Parameter changes through the built plug-in: pan, velocity, gate, solo and mute,
// thresholds, Play/Stop and MIDI Only.
#include "tests/integration/EngineHostTest.h"

using namespace ostin;

namespace {

class ParameterChangeTest : public EngineHostTest {
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        distinctPitches();
        set(mixerParameter(0, kMixerMute), 0.0f);
    }

    // Voice 0 plays once at the first sample; returns what follows.
    Channels playOnce(int32_t frames)
    {
        useHostClock(0, 1.0, 120.0, true);
        host.process(16);
        hostTime(1.0, 120.0, false);
        return render(frames, 512);
    }

    // The first sample index from which the ratio of two outputs has settled.
    static double settledRatio(const Channels& out, int a, int b)
    {
        for (size_t j = 4000; j < out[a].size(); ++j)
            if (out[b][j] != 0.0f)
                return out[a][j] / static_cast<double>(out[b][j]);
        return NAN;
    }
};

TEST_F(ParameterChangeTest, PanningGains)
{
    // Centre: both gains 0.75; hard left 1 and 0; hard right 0 and 1.
    const struct {
        float pan;
        double left;
        double right;
    } cases[] = {{0.5f, 0.75, 0.75}, {0.0f, 1.0, 0.0}, {1.0f, 0.0, 1.0}, {0.25f, 1.0 - 0.0625, 1.0 - 0.5625}};
    ASSERT_TRUE(loadVoiceZero());
    set(mixerParameter(0, kMixerPanning), 0.5f);
    const double centre = settledRatio(playOnce(6000), 0, 2);
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(mixerParameter(0, kMixerPanning), c.pan);
        const Channels out = playOnce(6000);
        // Same level and master in every run: the mix over the voice is the pan gain, scaled.
        EXPECT_NEAR(settledRatio(out, 0, 2) / centre * 0.75, c.left, 1e-5) << c.pan;
        EXPECT_NEAR(settledRatio(out, 1, 2) / centre * 0.75, c.right, 1e-5) << c.pan;
        EXPECT_EQ(allZero(out[0]), c.left == 0.0) << c.pan;
        EXPECT_EQ(allZero(out[1]), c.right == 0.0) << c.pan;
    }
}

TEST_F(ParameterChangeTest, LevelSetsTheMidiVelocity)
{
    const struct {
        float level;
        int velocity;
    } cases[] = {{0.0f, 1}, {1.0f, 127}, {0.5f, 64}, {0.9f, 114}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(mixerParameter(0, kMixerLevel), c.level);
        set(mixerParameter(0, kMixerMute), 0.0f);
        playOnce(16);
        const auto on = noteOns();
        ASSERT_EQ(on.size(), 1u) << c.level;
        EXPECT_EQ(on[0].bytes[2], c.velocity) << c.level;
    }
}

TEST_F(ParameterChangeTest, AmpDecayTimeSetsTheGate)
{
    // stepSamples 5512 at 120 bpm, 16ths: gate 0.01 gives 55 samples, 0.99 gives 5456.
    const struct {
        float decay;
        int64_t noteOffAfter;
    } cases[] = {{0.0f, 54}, {1.0f, 5455}, {0.5f, 2755}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(voiceParameter(0, kVoiceAmpDecayTime), c.decay);
        useInternalClock(120.0, 2, true);
        render(17000, 256);
        const auto on = noteOns();
        const auto off = noteOffs();
        ASSERT_EQ(on.size(), 3u) << c.decay;
        ASSERT_GE(off.size(), 2u) << c.decay;
        EXPECT_EQ(off[0].samplePosition - on[0].samplePosition, c.noteOffAfter) << c.decay;
        EXPECT_EQ(off[1].samplePosition - on[1].samplePosition, c.noteOffAfter) << c.decay;
    }
}

TEST_F(ParameterChangeTest, SoloOfAMutedVoiceSilencesTheMix)
{
    set(kSoloChannel, solo(3));
    set(mixerParameter(3, kMixerMute), 1.0f);
    const Channels out = playOnce(6000);
    EXPECT_TRUE(allZero(out[0]));
    EXPECT_TRUE(allZero(out[1]));
    EXPECT_GT(peak(out[2]), 0.01);  // voice 0's own pair sounds on
    EXPECT_TRUE(noteOns().empty());
}

TEST_F(ParameterChangeTest, RaisingSoloFadesOtherVoicesFromTheMixOnly)
{
    auto longNote = [this] {
        set(voiceParameter(0, kVoiceAmpDecayTime), 1.0f);
        set(voiceParameter(0, kVoiceAmpDecayCurve), 0.5f);
    };
    longNote();
    const Channels reference = playOnce(12288);
    ASSERT_TRUE(loadVoiceZero());
    longNote();
    Channels out = playOnce(2048);
    set(kSoloChannel, solo(2));
    const Channels after = render(10240, 512);
    for (int c = 0; c < 16; ++c)
        out[c].insert(out[c].end(), after[c].begin(), after[c].end());
    EXPECT_EQ(out[2], reference[2]);
    EXPECT_EQ(out[0][2047], reference[0][2047]);
    // The level glides down rather than jumping, to the smoother's floor (a few steps of
    // float resolution above 0, about -110 dB).
    auto gain = [](const Channels& c, size_t j) { return c[0][j] / static_cast<double>(c[2][j]); };
    EXPECT_LT(gain(out, 2050), gain(reference, 2050));
    EXPECT_GT(gain(out, 2050), 0.1 * gain(reference, 2050));
    EXPECT_LT(std::fabs(gain(out, 12000)), 1e-5 * gain(reference, 12000));
}

// A threshold below the neuron's count clears the count; equal or above keeps it.
TEST_F(ParameterChangeTest, ThresholdBelowTheCountClearsIt)
{
    const struct {
        int newThreshold;
        size_t firingTick;  // 1-based tick at which voice 0 plays first
    } cases[] = {{1, 4}, {2, 3}, {3, 4}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(voiceParameter(0, kVoiceThreshold), threshold(3));
        useInternalClock(120.0, 2, true);
        render(12000, 500);  // ticks 1 and 2: count 2
        ASSERT_TRUE(noteOns().empty());
        set(voiceParameter(0, kVoiceThreshold), threshold(c.newThreshold));
        render(12000, 500);  // ticks 3 and 4
        const auto on = noteOns();
        ASSERT_FALSE(on.empty()) << c.newThreshold;
        EXPECT_NEAR(static_cast<double>(on[0].samplePosition), c.firingTick * 5512.5, 1.0) << c.newThreshold;
    }
}

TEST_F(ParameterChangeTest, PlayStopActsInInternalModeOnly)
{
    host.clearTimeInfo();
    set(kClockMode, clockMode(0));
    set(kPlayStop, 1.0f);
    render(12000, 500);
    EXPECT_TRUE(noteOns().empty());
    set(kClockMode, clockMode(2));
    render(12000, 500);
    EXPECT_TRUE(noteOns().empty());  // not started until Play/Stop is set again
    set(kPlayStop, 1.0f);
    render(12000, 500);
    EXPECT_FALSE(noteOns().empty());
    host.clearRecords();
    set(kPlayStop, 0.0f);
    render(12000, 500);
    EXPECT_TRUE(noteOns().empty());
}

TEST_F(ParameterChangeTest, MidiOnlyActsAtExactlyOne)
{
    const struct {
        float value;
        bool sounds;
    } cases[] = {{0.0f, true}, {0.51f, true}, {0.99999994f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(voiceParameter(0, kVoiceMidiOnly), c.value);
        const Channels out = playOnce(2000);
        EXPECT_EQ(peak(out[2]) > 0.01, c.sounds) << c.value;
        EXPECT_EQ(noteOns().size(), 1u) << c.value;
    }
}

TEST_F(ParameterChangeTest, HostValuesOutsideTheRangeAreClamped)
{
    const struct {
        int index;
        float value;
        float stored;
    } cases[] = {{voiceParameter(2, kVoiceThreshold), NAN, 0.0f},
                 {voiceParameter(2, kVoiceThreshold), 7.0f, 1.0f},
                 {kSoloChannel, -3.0f, 0.0f},
                 {kClockMode, INFINITY, 1.0f},
                 {kTempo, -INFINITY, 0.0f}};
    for (const auto& c : cases) {
        set(c.index, c.value);
        EXPECT_EQ(host.getParameter(c.index), c.stored) << c.index << " " << c.value;
    }
    render(4096, 512);  // and the engine renders on
}

}  // namespace
