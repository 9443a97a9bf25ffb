// RBJ low-pass and Butterworth band sections: coefficients, gains, bypass, denormal flush, silent runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/BandSection.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Steady-state amplitude of a sine of `hz` after the filter.
template <typename Filter>
double sineGain(Filter& filter, double hz, double rate = 44100.0) {
    double peak = 0.0;
    for (int n = 0; n < 44100; ++n) {
        const float out = filter.process(static_cast<float>(std::sin(kTwoPi * hz * n / rate)));
        if (n > 22050) peak = std::max(peak, std::fabs(static_cast<double>(out)));
    }
    return peak;
}

} // namespace

TEST(BmspFilterRbj, CoefficientsAt10kHz) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(10000.0f);
    const auto c = filter.getCoefficients();
    EXPECT_NEAR(c.b0, 0.24282f, 2e-4f);
    EXPECT_NEAR(c.b1, 0.48564f, 4e-4f);
    EXPECT_NEAR(c.b2, c.b0, 0.0f);
    EXPECT_NEAR(c.a1, -0.16541f, 2e-4f);
    EXPECT_NEAR(c.a2, 0.13670f, 2e-4f);
}

TEST(BmspFilterRbj, DcGainIsOne) {
    for (float hz : {50.0f, 1000.0f, 10000.0f, 20000.0f}) {
        for (float q : {0.5f, 0.707f, 4.0f}) {
            bmsp_filter_rbj_low_pass filter;
            filter.setFrequency(hz);
            filter.setQ(q);
            const auto c = filter.getCoefficients();
            EXPECT_NEAR(c.b0 + c.b1 + c.b2, 1.0f + c.a1 + c.a2, 1e-6f) << hz << " Hz, Q " << q;
            float out = 0.0f;
            for (int i = 0; i < 20000; ++i) out = filter.process(1.0f);
            // Low cutoffs magnify the coefficients' float rounding: 1 + a1 + a2 is small there.
            EXPECT_NEAR(out, 1.0f, 1e-3f) << hz << " Hz, Q " << q;
        }
    }
}

TEST(BmspFilterRbj, PassesLowAndCutsHighFrequencies) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(1000.0f);
    EXPECT_NEAR(sineGain(filter, 100.0), 1.0, 0.01);
    filter.clear();
    EXPECT_LT(sineGain(filter, 10000.0), 0.02); // two poles: about -40 dB a decade
}

TEST(BmspFilterRbj, EqualFrequencyDoesNotRecomputeSoBypassStays) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(10000.0f);
    filter.setBypass(true);
    filter.setFrequency(10000.0f);
    EXPECT_EQ(filter.getCoefficients().b0, 1.0f);
    for (float x : {0.3f, -0.7f, 0.1f}) EXPECT_EQ(filter.process(x), x);
    filter.setFrequency(9000.0f); // a new value restores the low-pass
    EXPECT_LT(filter.getCoefficients().b0, 1.0f);
}

TEST(BmspFilterRbj, BypassOffClearsAndRestores) {
    bmsp_filter_rbj_low_pass filter;
    filter.setBypass(true);
    filter.process(1.0f);
    filter.setBypass(false);
    const auto s = filter.getState();
    EXPECT_EQ(s.x1, 0.0f);
    EXPECT_EQ(s.y1, 0.0f);
    EXPECT_NEAR(filter.getCoefficients().b0, bmsp_filter_rbj_low_pass().getCoefficients().b0, 0.0f);
}

TEST(BmspFilterRbj, ResonanceMapsToQ) {
    bmsp_filter_rbj_low_pass filter;
    filter.setResonance(0.5f);
    EXPECT_FLOAT_EQ(filter.getQ(), 6.0f);
}

TEST(BandSection, ButterworthLowPassAt1kHz) {
    BandSection section;
    section.setLowPass(1000.0f);
    EXPECT_NEAR(section.b0, 0.0046040f, 2e-7f);
    EXPECT_NEAR(section.b1, 2.0f * section.b0, 0.0f);
    EXPECT_NEAR(section.a1, -1.79910f, 2e-5f);
    EXPECT_NEAR(section.a2, 0.81751f, 2e-5f);
}

TEST(BandSection, GainsAtDcCutoffAndBeyond) {
    struct Case {
        bool lowPass;
        double hz;
        double gain;
    };
    const double halfPower = std::sqrt(0.5);
    const Case cases[] = {
        {true, 20.0, 1.0},      {true, 1000.0, halfPower}, {true, 10000.0, 0.01},
        {false, 20000.0, 1.0}, {false, 1000.0, halfPower}, {false, 100.0, 0.01},
    };
    for (const Case& c : cases) {
        BandSection section;
        if (c.lowPass) section.setLowPass(1000.0f); else section.setHighPass(1000.0f);
        EXPECT_NEAR(sineGain(section, c.hz), c.gain, 0.01) << (c.lowPass ? "low" : "high") << " at " << c.hz;
    }
}

TEST(BandSection, SilenceAfterASignalSettlesToExactlyZero) {
    for (bool lowPass : {true, false}) {
        BandSection section;
        if (lowPass) section.setLowPass(200.0f); else section.setHighPass(200.0f);
        for (int n = 0; n < 1000; ++n) section.process(static_cast<float>(std::sin(n * 0.1)));
        // A flushed output can leave a normal older output that rings on briefly; wait for
        // the section to come to rest, then it stays at exactly 0.
        int n = 0, zeros = 0;
        for (; n < 1000000 && zeros < 3; ++n) zeros = section.process(0.0f) == 0.0f ? zeros + 1 : 0;
        EXPECT_LT(n, 1000000);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(section.process(0.0f), 0.0f) << i;
        EXPECT_EQ(section.y1, 0.0f);
        EXPECT_EQ(section.y2, 0.0f);
    }
}

TEST(BandSection, DenormalInputIsStoredAsZero) {
    BandSection section;
    section.setLowPass(1000.0f);
    section.process(1e-40f);
    EXPECT_EQ(section.x1, 0.0f);
}

// processSilence(n) against n steps of process(0.0f), through fresh filters, silences after a
// signal (odd and even, short and long enough to settle into the offset's two-step cycle), a
// cutoff change after settling and a signal breaking into the silence. After each part the
// states must match bit for bit; at the end, so must the outputs that follow (tiny, so that the
// offset's sign shows in them).
TEST(BmspFilterRbj, SilentRunsKeepTheBitsOfSilentSteps) {
    struct Part {
        int signal;   // samples of a sine
        int silence;  // then samples of +0
        float hz;     // then a new cutoff, if not 0
    };
    const std::vector<std::vector<Part>> scripts = {
        {{0, 1, 0.0f}, {0, 2, 0.0f}, {0, 1000, 0.0f}},
        {{500, 1, 0.0f}, {0, 10001, 0.0f}, {0, 10000, 0.0f}, {0, 3, 0.0f}},
        {{500, 3000, 3000.0f}, {0, 5001, 0.0f}, {0, 7, 0.0f}},
        {{500, 3000, 0.0f}, {3, 7, 0.0f}, {1, 4000, 0.0f}, {0, 1, 0.0f}},
    };
    for (size_t script = 0; script < scripts.size(); ++script) {
        bmsp_filter_rbj_low_pass fast, stepped;
        fast.setFrequency(10000.0f);
        stepped.setFrequency(10000.0f);
        int n = 0;
        for (const Part& part : scripts[script]) {
            for (int i = 0; i < part.signal; ++i, ++n) {
                const float x = 0.5f * static_cast<float>(std::sin(0.05 * n));
                fast.process(x);
                stepped.process(x);
            }
            float steppedOut = 0.0f;
            for (int i = 0; i < part.silence; ++i) steppedOut = stepped.process(0.0f);
            const float fastOut = part.silence > 0 ? fast.processSilence(part.silence) : 0.0f;
            const auto a = fast.getState();
            const auto b = stepped.getState();
            const float fa[] = {fastOut, a.x1, a.x2, a.y1, a.y2}, fb[] = {steppedOut, b.x1, b.x2, b.y1, b.y2};
            ASSERT_EQ(std::memcmp(fa, fb, sizeof fa), 0) << "script " << script << " after " << part.silence;
            if (part.hz > 0.0f) {
                fast.setFrequency(part.hz);
                stepped.setFrequency(part.hz);
            }
        }
        for (int i = 0; i < 50; ++i) {
            const float fa = fast.process(0.0f), fb = stepped.process(0.0f);
            ASSERT_EQ(std::memcmp(&fa, &fb, sizeof fa), 0) << "script " << script << ", sample " << i;
        }
    }
}
