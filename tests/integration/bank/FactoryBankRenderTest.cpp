// Every factory program played on the host transport: it sounds, within its level range,
// and never produces a non-finite sample.
#include "tests/integration/bank/BankHostTest.h"

namespace {

class FactoryBankRenderTest : public BankHostTest {
protected:
    static constexpr double kTempo = 120.0;
    static constexpr int32_t kTwoBars = 4 * 44100;  // 8 beats at 120 bpm

    struct Mix {
        double peakDbfs;
        bool finite;
        std::vector<std::vector<float>> out;
    };

    // Two bars from the start of the host's timeline, the transport playing throughout.
    Mix playTwoBars(int program)
    {
        load();
        selectProgram(program);
        const auto out = renderPlaying(kTwoBars, kTempo);
        const float loudest = std::max(peak(out[0]), peak(out[1]));
        return {20.0 * std::log10(std::max(loudest, 1e-30f)), allFinite(out), out};
    }
};

TEST_F(FactoryBankRenderTest, EveryDesignedProgramSoundsWithinItsLevelRange)
{
    for (int program = 0; program < 41; ++program) {
        const Mix mix = playTwoBars(program);
        SCOPED_TRACE(host.programNameIndexed(program));
        EXPECT_TRUE(mix.finite);
        EXPECT_GE(mix.peakDbfs, -18.0);
        EXPECT_LE(mix.peakDbfs, -0.5);
        host.close();
    }
}

// Init's only firing neuron is voice 0's, which the Init mix mutes: silent mix, sounding pair.
TEST_F(FactoryBankRenderTest, InitProgramsPlayVoiceZeroOnItsOwnPairOnly)
{
    for (int program : {41, 42}) {
        const Mix mix = playTwoBars(program);
        EXPECT_TRUE(mix.finite);
        EXPECT_EQ(peak(mix.out[0]), 0.0f);
        EXPECT_GT(peak(mix.out[2]), 0.1f);
        for (int v = 1; v < 7; ++v)
            EXPECT_EQ(peak(mix.out[2 * v + 2]), 0.0f) << v;
        host.close();
    }
}

}  // namespace
