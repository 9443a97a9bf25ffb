// The eight-lane render loop and the FX's AVX2 run (processors with AVX2) give the output of the
// four-lane loop and the SSE2 run bit for bit.
#include "tests/core/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bench/engine/EngineSetups.h"

namespace {

using namespace ostin;

// Two engines, one on each loop, given the same settings and blocks.
class VoiceLanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wide.effect().useWideLanes(true);
        narrow.effect().useWideLanes(false);
        if (!wide.effect().usesWideLanes())
            GTEST_SKIP() << "this processor has no AVX2";
    }
    void set(int32_t index, float value)
    {
        wide.setParameter(index, value);
        narrow.setParameter(index, value);
    }
    void expectSameBlocks(int blocks, const int* sizes, int sizeCount)
    {
        for (int b = 0; b < blocks; ++b) {
            const int32_t frames = sizes[b % sizeCount];
            wide.process(frames);
            narrow.process(frames);
            for (int c = 0; c < EngineHarness::kOutputs; ++c)
                ASSERT_EQ(std::memcmp(wide.output(c), narrow.output(c), sizeof(float) * frames), 0)
                    << "output " << c << ", block " << b;
        }
    }

    EngineHarness wide{1024};
    EngineHarness narrow{1024};
};

TEST_F(VoiceLanesTest, HeaviestLoadMatchesBitForBit)
{
    engine_setups::worstCase(wide.effect());
    engine_setups::worstCase(narrow.effect());
    const int sizes[] = {1024, 17, 1, 333, 64};
    expectSameBlocks(200, sizes, 5);
}

// Voices that end, stay silent, leave the mix or come back: lanes that do not sound hold still.
TEST_F(VoiceLanesTest, VoicesStartingAndEndingMatchBitForBit)
{
    engine_setups::worstCase(wide.effect());
    engine_setups::worstCase(narrow.effect());
    const int sizes[] = {100, 16, 3, 512};
    for (int round = 0; round < 14; ++round) {
        const int v = round % kVoiceCount;
        set(voiceParameter(v, kVoiceAmpDecayTime), round % 2 == 0 ? 0.05f : 0.6f);
        set(voiceParameter((v + 3) % kVoiceCount, kVoiceMidiOnly), round % 3 == 0 ? 1.0f : 0.0f);
        set(voiceParameter(v, kVoiceThreshold), (round % 4) / 6.0f);
        set(kClockRate, (round % 3) / 2.0f);
        expectSameBlocks(12, sizes, 4);
    }
}

}  // namespace
