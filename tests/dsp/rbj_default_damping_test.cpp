// The low-pass filter's damping for its default q is a constant: it must be the value this
// build's sinhf gives, so that a filter whose q was changed and set back matches a fresh one.
#include "dsp/bmsp_filter_rbj_low_pass.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool sameBits(const bmsp_filter_rbj_low_pass::Coefficients& a, const bmsp_filter_rbj_low_pass::Coefficients& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RbjDefaultDamping, AFreshFilterMatchesOneWhoseQCameBack)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (float hz : {10000.0f, 1000.0f}) {
            bmsp_filter_rbj_low_pass fresh, returned;
            for (bmsp_filter_rbj_low_pass* f : {&fresh, &returned}) {
                f->setSampleRate(rate);
                f->setFrequency(hz);
            }
            returned.setQ(0.5f);
            ASSERT_FALSE(sameBits(fresh.getCoefficients(), returned.getCoefficients()));
            returned.setQ(0.707f);
            EXPECT_TRUE(sameBits(fresh.getCoefficients(), returned.getCoefficients())) << rate << " Hz, " << hz;
        }
    }
}

}  // namespace
