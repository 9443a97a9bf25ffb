// Flush-to-zero holds inside the scope and the caller's float mode comes back after it.
#include "platform/vst/ScopedDenormalFlush.h"

#include <gtest/gtest.h>

#include <cfloat>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>

namespace {

float halve(volatile float x) { return x * 0.5f; }

TEST(ScopedDenormalFlush, DenormalResultsBecomeZeroInsideOnly)
{
    const volatile float smallest = FLT_MIN;
    EXPECT_GT(halve(smallest), 0.0f);  // a denormal outside the scope
    {
        ScopedDenormalFlush flush;
        EXPECT_EQ(halve(smallest), 0.0f);
    }
    EXPECT_GT(halve(smallest), 0.0f);
}

TEST(ScopedDenormalFlush, RestoresTheCallersControlWordExactly)
{
    const unsigned int hostMode = _mm_getcsr();
    // A host with its own rounding mode must get it back unchanged.
    _mm_setcsr((hostMode & ~0x6000u) | 0x2000u);
    const unsigned int before = _mm_getcsr();
    {
        ScopedDenormalFlush flush;
        EXPECT_NE(_mm_getcsr(), before);
    }
    EXPECT_EQ(_mm_getcsr(), before);
    _mm_setcsr(hostMode);
}

}  // namespace
#endif
