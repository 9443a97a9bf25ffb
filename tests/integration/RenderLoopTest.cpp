// The render loop through the built plug-in: sub-blocks, silence, output pairs, MIDI Only,
// mute and solo on the voices' own outputs.
#include "tests/integration/EngineHostTest.h"

#include <cmath>
#include <cstring>

using namespace ostin;

namespace {

class RenderLoopTest : public EngineHostTest {
protected:
    // Voice 0 plays alone: the host's transport ticks once at the first sample and stops.
    void playVoiceZeroOnce()
    {
        set(mixerParameter(0, kMixerMute), 0.0f);
        useHostClock(0, 1.0, 120.0, true);
    }
    void stopHost() { hostTime(1.0, 120.0, false); }
};

TEST_F(RenderLoopTest, BlockOfFortyRunsAsSixteenSixteenEight)
{
    playVoiceZeroOnce();
    const Channels out = render(40, 40);
    // Mix over voice output is level x pan x master: the smoothers step once per sub-block.
    auto ratio = [&](int j) { return out[0][j] / static_cast<double>(out[2][j]); };
    const int starts[] = {0, 16, 32, 40};
    double previous = 0.0;
    for (int s = 0; s < 3; ++s) {
        int first = starts[s];
        while (out[2][first] == 0.0f)  // the attack may start from exactly 0
            ++first;
        ASSERT_LT(first, starts[s + 1] - 1);
        for (int j = first; j < starts[s + 1]; ++j)
            EXPECT_NEAR(ratio(j), ratio(first), 1e-6 * ratio(first)) << j;
        EXPECT_GT(ratio(first), previous * 1.01) << "sub-block " << s;
        previous = ratio(first);
    }
}

TEST_F(RenderLoopTest, AllOutputsExactlyZeroBeforeAnyTrigger)
{
    const struct {
        const char* what;
        int mode;
        bool withHost;
    } cases[] = {{"host clock, no time", 0, false}, {"host clock stopped", 1, true}, {"internal clock stopped", 2, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(load());
        set(kClockMode, clockMode(c.mode));
        if (c.withHost)
            hostTime(3.0, 120.0, false);
        else
            host.clearTimeInfo();
        const Channels out = render(8192, 512);
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_TRUE(allZero(out[channel])) << c.what << ", output " << channel;
        EXPECT_TRUE(midiOut().empty()) << c.what;
    }
}

TEST_F(RenderLoopTest, SecondOutputOfEachPairIsBitIdentical)
{
    playVoiceZeroOnce();
    set(voiceParameter(0, kVoiceTimbreX), 0.6f);
    set(voiceParameter(0, kVoiceFmAmount), 0.4f);
    for (int block = 0; block < 10; ++block) {
        host.process(333);
        for (int k = 0; k < kVoiceCount; ++k)
            EXPECT_EQ(std::memcmp(host.output(2 * k + 2), host.output(2 * k + 3), 333 * sizeof(float)), 0)
                << "voice " << k << ", block " << block;
        stopHost();
    }
}

// While MIDI Only is on the voice writes zeros and its envelopes stand still: switched off
// again it carries on exactly where it stopped.
TEST_F(RenderLoopTest, MidiOnlyVoiceIsSilentAndDoesNotAdvance)
{
    playVoiceZeroOnce();
    host.process(1000);
    stopHost();
    const Channels reference = render(1000, 500);

    ASSERT_TRUE(load());
    playVoiceZeroOnce();
    host.process(1000);
    stopHost();
    set(voiceParameter(0, kVoiceMidiOnly), 1.0f);
    const Channels held = render(700, 350);
    for (int channel : {0, 1, 2, 3})
        EXPECT_TRUE(allZero(held[channel])) << "output " << channel;
    set(voiceParameter(0, kVoiceMidiOnly), 0.0f);
    const Channels resumed = render(1000, 500);
    EXPECT_EQ(std::memcmp(resumed[2].data(), reference[2].data(), 1000 * sizeof(float)), 0);
    EXPECT_GT(peak(resumed[2]), 0.01);
}

// The voices take up their settings at the start of a block: a pitch set between blocks
// sounds from the next one as if it had been set before the first.
TEST_F(RenderLoopTest, VoiceSettingBetweenBlocksIsRenderedFromTheNextBlock)
{
    enum When { before, between, never };
    const auto play = [&](When when) {
        EXPECT_TRUE(load());
        set(mixerParameter(0, kMixerMute), 0.0f);
        useHostClock(0, 1.0, 120.0, false);
        if (when == before)
            set(voiceParameter(0, kVoicePitch), note(72));
        host.process(32);
        if (when == between)
            set(voiceParameter(0, kVoicePitch), note(72));
        hostTime(1.0, 120.0, true);
        return render(1024, 32);
    };
    const Channels first = play(before), later = play(between), unchanged = play(never);
    EXPECT_GT(peak(later[2]), 0.01);
    EXPECT_EQ(std::memcmp(later[2].data(), first[2].data(), 1024 * sizeof(float)), 0);
    EXPECT_NE(std::memcmp(later[2].data(), unchanged[2].data(), 1024 * sizeof(float)), 0);
}

// A voice's own outputs are written only where its group of voices renders: before a tick in
// the middle of a block, and after short notes have ended, they must still be exactly 0.
TEST_F(RenderLoopTest, VoiceOutputsAreZeroWhereTheirVoicesDoNotRender)
{
    for (int v = 0; v < kVoiceCount; ++v)
        set(voiceParameter(v, kVoiceAmpDecayTime), 0.0f);
    // 120 bpm: the 16th note at 0.25 starts about 100 samples into the block.
    constexpr int kTick = 100;
    useHostClock(0, 0.25 - (kTick - 0.5) * 120.0 / 60.0 / 44100.0, 120.0, true);
    host.process(333);
    stopHost();
    bool sounded = false;
    for (int channel = 2; channel < 16; ++channel) {
        const float* out = host.output(channel);
        for (int j = 0; j < 333; ++j) {
            ASSERT_FALSE(std::isnan(out[j])) << "output " << channel << ", sample " << j;
            if (j < kTick) {
                ASSERT_EQ(out[j], 0.0f) << "output " << channel << ", sample " << j;
            }
            sounded |= out[j] != 0.0f;
        }
    }
    EXPECT_TRUE(sounded);
    // Voice 0 ends in the second block, the others in the first; the third is silent.
    const Channels after = render(999, 333);
    for (int channel = 2; channel < 16; ++channel) {
        for (int j = 0; j < 999; ++j)
            ASSERT_FALSE(std::isnan(after[channel][j])) << "output " << channel << ", sample " << 333 + j;
        EXPECT_TRUE(allZero({after[channel].begin() + 666, after[channel].end()})) << "output " << channel;
    }
    EXPECT_GT(peak(after[2], 0, 333), 0.0);
}

TEST_F(RenderLoopTest, MutedOrSoloedOutVoiceStillSoundsOnItsOwnPair)
{
    playVoiceZeroOnce();
    host.process(64);
    stopHost();
    const Channels reference = render(4000, 500);
    ASSERT_GT(peak(reference[0]), 0.01);

    const struct {
        const char* what;
        int index;
        float value;
    } cases[] = {{"muted", mixerParameter(0, kMixerMute), 1.0f}, {"soloed out", kSoloChannel, solo(4)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(load());
        playVoiceZeroOnce();
        set(c.index, c.value);
        host.process(64);
        stopHost();
        const Channels out = render(4000, 500);
        EXPECT_EQ(std::memcmp(out[2].data(), reference[2].data(), 4000 * sizeof(float)), 0) << c.what;
        EXPECT_TRUE(allZero(out[0])) << c.what;
        EXPECT_TRUE(allZero(out[1])) << c.what;
        EXPECT_TRUE(noteOns().empty()) << c.what;
    }
}

}  // namespace

// A voice that sends to the AM bus and receives from it feeds its own gain: with the bus
// unbounded, the loop ran away to infinity within a second and left every output NaN.
TEST_F(RenderLoopTest, AmFeedbackLoopStaysBounded)
{
    set(mixerParameter(0, kMixerMute), 0.0f);
    set(voiceParameter(0, kVoiceAmpDecayTime), 1.0f);
    set(voiceParameter(0, kVoiceTimbreX), 1.0f);
    set(voiceParameter(0, kVoiceTimbreY), 1.0f);
    set(voiceParameter(0, kVoiceAmSend), 1.0f);
    set(voiceParameter(0, kVoiceAmReceive), 1.0f);
    useInternalClock(120.0, 2, true);
    const Channels out = render(4 * 44100, 512);
    for (int channel = 0; channel < 16; ++channel)
        for (float x : out[channel])
            ASSERT_TRUE(std::isfinite(x)) << "output " << channel;
    // |T3 + T2 + s| <= 3 at full timbre, doubled at most by an AM input of 1.
    EXPECT_GT(peak(out[2]), 1.0);
    EXPECT_LE(peak(out[2]), 6.0);
}
