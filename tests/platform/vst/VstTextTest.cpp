// Bounded text copies: truncation at the capacity, termination, null and tiny buffers.
#include "platform/vst/VstText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the two text helpers at their edges. The table-driven test copies into a buffer filled
// with a marker byte, then checks both the text and the bytes beyond the stated capacity; the
// plain tests cover null pointers, zero capacity and text without a terminator.
struct CopyCase {
    const char* source;
    std::size_t capacity;
    const char* expected;
};

class CopyVstTextTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyVstTextTest, WritesAtMostCapacityBytesAndTerminates)
{
    const CopyCase& c = GetParam();
    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    copyVstText(buffer, c.capacity, c.source);
    EXPECT_STREQ(buffer, c.expected);
    // The capacity passed in may be smaller than the real buffer, so an overrun lands on a '#' and
    // is caught here.
    for (std::size_t i = c.capacity; i < sizeof(buffer); ++i)
        EXPECT_EQ(buffer[i], '#') << "byte " << i << " written past the capacity";
}

// The terminator counts towards the capacity: "Ostin" fits in 6, loses its last letter in 5, and
// leaves just the terminator in 1.
INSTANTIATE_TEST_SUITE_P(Cases, CopyVstTextTest,
                         ::testing::Values(CopyCase{"Ostin", 32, "Ostin"}, CopyCase{"Ostin", 6, "Ostin"},
                                           CopyCase{"Ostin", 5, "Osti"}, CopyCase{"Ostin", 1, ""},
                                           CopyCase{nullptr, 8, ""}, CopyCase{"", 8, ""},
                                           CopyCase{"L Delay Time", 9, "L Delay "}));

TEST(CopyVstText, ZeroCapacityOrNullTargetWritesNothing)
{
    char buffer[4] = {'a', 'b', 'c', 'd'};
    copyVstText(buffer, 0, "xyz");
    // The buffer has no terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    copyVstText(nullptr, 8, "xyz");  // must not crash
}

TEST(BoundedTextLength, StopsAtTheLimitOfAnUnterminatedText)
{
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(boundedTextLength(unterminated, 4), 4u);
    EXPECT_EQ(boundedTextLength("ab", 10), 2u);
    EXPECT_EQ(boundedTextLength(nullptr, 10), 0u);
}

}  // namespace
