// After the last note the FX tail and the buses come to exact rest, and nothing heard changes on
// the way there: through the built plug-in.
#include "tests/integration/EngineHostTest.h"

#include <cstring>

#include "tools/host/WorstCaseScene.h"

using namespace ostin;

namespace {

constexpr double kRate = 44100.0;
constexpr int kChordEvery = 2048;  // samples: a chord every 4 blocks of 512
constexpr float kAudible = 1.0e-10f;  // -200 dBFS

int samplesOf(double seconds) { return static_cast<int>(seconds * kRate); }

// What happens in the tail, at `at` seconds.
enum class TailEvent { none, chordAgain, newSampleRate, suspendResume, feedbackBeyondRange };

struct TailCase {
    const char* name;
    float feedback;  // normalized Delay Fdbk
    int32_t block;
    TailEvent event;
    double at;
    double seconds;  // the whole render
    // FNV-1a of every output sample's bits, samples of at most -200 dBFS counted as 0, as the
    // render loop gave them before the tail was cut at its floor.
    uint64_t audibleDigest;
};

class TailSilenceTest : public EngineHostTest, public ::testing::WithParamInterface<TailCase> {
protected:
    // The benchmarks' worst case, on a stopped host transport: only the chords play.
    void worstCaseScene(float feedback)
    {
        setWorstCaseScene([this](int32_t index, float value) { set(index, value); }, feedback);
        useHostClock(0, 0.0, 120.0, false);
    }
    void queueChord()
    {
        for (uint8_t note : {60, 62, 64, 65, 67, 69, 71})
            host.queueMidi(0, 0x90, note, 100);
    }
    void apply(TailEvent event)
    {
        switch (event) {
        case TailEvent::none:
            break;
        case TailEvent::chordAgain:
            queueChord();
            break;
        case TailEvent::newSampleRate:
            host.suspend();
            host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
            host.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
            host.resume();
            break;
        case TailEvent::suspendResume:
            host.suspend();
            host.resume();
            break;
        case TailEvent::feedbackBeyondRange:
            set(kDelayFeedback, 7.0f);
            break;
        }
    }

    struct Result {
        uint64_t audibleDigest = 14695981039346656037ull;
        int64_t lastNonZero = -1;  // the last sample at which any output was not exactly 0
        bool finite = true;
    };
    void take(Result& result, int64_t at, int32_t n)
    {
        for (int32_t c = 0; c < 16; ++c)
            for (int32_t j = 0; j < n; ++j) {
                const float x = host.output(c)[j];
                uint32_t bits = 0;
                if (std::fabs(x) > kAudible || std::isnan(x))
                    std::memcpy(&bits, &x, sizeof bits);
                for (int b = 0; b < 4; ++b)
                    result.audibleDigest = (result.audibleDigest ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
                if (x != 0.0f)
                    result.lastNonZero = std::max(result.lastNonZero, at + j);
                result.finite = result.finite && std::isfinite(x);
            }
    }

    // A 3-second burst of chords, then the tail with its event, in the case's blocks.
    Result run(const TailCase& c)
    {
        worstCaseScene(c.feedback);
        Result result;
        const int64_t burst = samplesOf(3.0), eventAt = samplesOf(c.at), total = samplesOf(c.seconds);
        for (int64_t done = 0; done < total;) {
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(c.block, total - done));
            if (done < burst && done % kChordEvery < n)
                queueChord();
            if (done <= eventAt && eventAt < done + n)
                apply(c.event);
            if (c.event == TailEvent::feedbackBeyondRange && done <= eventAt + samplesOf(1.0) &&
                eventAt + samplesOf(1.0) < done + n)
                set(kDelayFeedback, c.feedback);
            host.process(n);
            take(result, done, n);
            done += n;
        }
        return result;
    }
};

TEST_P(TailSilenceTest, EndsInExactZerosAndKeepsEveryAudibleSample)
{
    const TailCase& c = GetParam();
    const Result result = run(c);
    EXPECT_TRUE(result.finite);
    // The last 3 s are all exact zeros in all sixteen outputs.
    EXPECT_LT(result.lastNonZero, samplesOf(c.seconds - 3.0)) << "last sound at " << result.lastNonZero / kRate << " s";
    EXPECT_GT(result.lastNonZero, samplesOf(3.0)) << "the tail rang after the burst";
    EXPECT_EQ(result.audibleDigest, c.audibleDigest) << std::hex << "0x" << result.audibleDigest;
}

// At its maximum (-0.5 dB, 0.944) the feedback times the shaper's small-signal slope of 1.35
// and the band's gain exceeds 1 round the loop: the tail does not decay but grows to the
// shaper's knee and holds there, bounded and finite, for as long as it runs.
TEST_F(EngineHostTest, FeedbackAtItsMaximumSustainsTheTailBoundedForEver)
{
    for (int v = 0; v < kVoiceCount; ++v) {
        set(mixerParameter(v, kMixerFxSend), 1.0f);
        set(mixerParameter(v, kMixerMute), 0.0f);
        set(voiceParameter(v, kVoiceThreshold), 1.0f);
    }
    useHostClock(0, 0.0, 120.0, false);
    set(kDelayFeedback, 1.0f);
    set(kFxLevel, 1.0f);
    set(kFxMute, 0.0f);
    host.queueMidi(0, 0x90, 60, 100);
    render(samplesOf(60.0), 512);
    const Channels late = render(samplesOf(1.0), 512);
    EXPECT_GT(peak(late[0]), 0.1);
    EXPECT_LT(peak(late[0]), 4.0);
}

// The digests are those of the render loop before the cut (which rings on near 1e-36 in every
// case). A chord that meets an emptied loop instead of that residue is compared in
// StereoFxDelayTest: the difference is at the level of rounding.
const TailCase kTailCases[] = {
    {"FeedbackMinus6dB", 0.9f, 512, TailEvent::none, 0.0, 52.0, 0x980153c3f9df5347ull},
    {"FeedbackMinus12dBInBlocksOf32", 0.8f, 32, TailEvent::none, 0.0, 26.0, 0x27db5a4fbf13686cull},
    {"ChordAgainInTheTail", 0.9f, 512, TailEvent::chordAgain, 18.0, 68.0, 0x38f4d4c0ca111af9ull},
    {"NewSampleRateInTheTail", 0.9f, 512, TailEvent::newSampleRate, 5.0, 9.0, 0xb2a86d403aa2a0b9ull},
    {"SuspendAndResumeInTheTail", 0.9f, 256, TailEvent::suspendResume, 5.0, 9.0, 0xbdb7843081703aa5ull},
    {"FeedbackAutomatedBeyondItsRange", 0.9f, 512, TailEvent::feedbackBeyondRange, 4.0, 54.0, 0x4998fa12d88d507eull},
};

INSTANTIATE_TEST_SUITE_P(Tails, TailSilenceTest, ::testing::ValuesIn(kTailCases),
                         [](const ::testing::TestParamInfo<TailCase>& param) { return std::string(param.param.name); });

}  // namespace
