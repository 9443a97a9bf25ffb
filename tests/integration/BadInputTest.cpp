// Wrong input a host might send: bad indices, null pointers, wild values, unknown opcodes, bad blocks.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include "tests/integration/OstinPluginFixture.h"

namespace {

// Sends wrong input through the test host, and bad blocks straight to processReplacing, then
// checks both the answer and what was left unchanged. Refusals mostly answer 0, while effCanDo
// answers -1. Where an answer alone proves little, a test compares state instead: all 183
// parameter values, sentinel samples in the output buffers, the current program or the processor's
// float register.
constexpr int32_t kBadIndices[] = {-1, 183, INT_MIN, INT_MAX};

std::vector<float> allValues(TestHost& host)
{
    std::vector<float> values;
    for (int32_t index = 0; index < 183; ++index)
        values.push_back(host.getParameter(index));
    return values;
}

TEST_F(OstinPlugin, BadParameterIndicesAnswerZeroAndChangeNothing)
{
    const std::vector<float> before = allValues(host);
    // Valid indices are 0 to 182, so -1 and 183 are the nearest misses. An implementation that
    // clamped them would store 0.9 in parameter 0 or 182, and the final comparison with the
    // snapshot would show it.
    for (int32_t index : kBadIndices) {
        EXPECT_EQ(host.getParameter(index), 0.0f) << index;
        host.setParameter(index, 0.9f);
        for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
            const TextAnswer answer = host.queryText(opcode, index, kVstParamTextBytes);
            EXPECT_EQ(answer.result, 0);
            EXPECT_TRUE(answer.untouchedBeyond);
        }
        EXPECT_EQ(host.dispatch(effCanBeAutomated, index), 0) << index;
        // The text is a well-formed number, so a refusal here is about the index and not about
        // parsing.
        char text[64] = "0.5";
        EXPECT_EQ(host.dispatch(effString2Parameter, index, 0, text), 0) << index;
    }
    EXPECT_EQ(allValues(host), before);
}

TEST_F(OstinPlugin, NullPointersAnswerZero)
{
    const int32_t opcodes[] = {effGetProgramName,      effSetProgramName,     effGetParamLabel,
                               effGetParamDisplay,     effGetParamName,       effGetProgramNameIndexed,
                               effGetEffectName,       effGetVendorString,    effGetProductString,
                               effString2Parameter,    effGetChunk,           effSetChunk,
                               effProcessEvents,       effGetOutputProperties, effGetInputProperties,
                               effEditGetRect,         effEditOpen,           effGetParameterProperties};
    for (int32_t opcode : opcodes)
        EXPECT_EQ(host.dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
    // The answer for a text the plug-in does not support is -1, and a null text counts as one of
    // those.
    EXPECT_EQ(host.dispatch(effCanDo, 0, 0, nullptr), -1);
}

TEST_F(OstinPlugin, WildParameterValuesLandInsideZeroToOne)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {std::nanf(""), inf, -inf, -5.0f, 7.0f, 1.0e30f, -0.0f};
    for (int32_t index : {0, 1, 15, 140, 168, 169, 170, 179, 180, 182}) {
        for (float value : values) {
            host.setParameter(index, value);
            const float stored = host.getParameter(index);
            // NaN fails both comparisons, so a stored NaN is caught here as well. Negative zero
            // passes, because -0.0f >= 0.0f is true.
            EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << "parameter " << index << " sent " << value;
            const TextAnswer display = host.queryText(effGetParamDisplay, index, kVstParamTextBytes);
            EXPECT_TRUE(display.terminatedInside);
            EXPECT_EQ(display.text.find("nan"), std::string::npos) << index << ": " << display.text;
            EXPECT_EQ(display.text.find("inf"), std::string::npos) << index << ": " << display.text;
        }
    }
}

TEST_F(OstinPlugin, UnknownOpcodesAnswerZero)
{
    // Each opcode goes out twice, once with a usable buffer and once with null and negative
    // arguments, so the answer must not depend on what comes with it.
    for (int32_t opcode : {9, 200, -1, 1000, INT_MAX, INT_MIN}) {
        char text[64] = {};
        EXPECT_EQ(host.dispatch(opcode, 0, 0, text), 0) << "opcode " << opcode;
        EXPECT_EQ(host.dispatch(opcode, -1, -1, nullptr, -1.0f), 0) << "opcode " << opcode;
    }
}

TEST_F(OstinPlugin, BlocksWithoutFramesOrBuffersAreIgnored)
{
    // 9.0 is a sentinel: a call that rendered or cleared the buffers would replace it in the first
    // sample.
    std::vector<std::vector<float>> channels(kOutputs, std::vector<float>(64, 9.0f));
    std::vector<float*> outputs;
    for (auto& channel : channels)
        outputs.push_back(channel.data());
    AEffect* record = effect();
    record->processReplacing(record, nullptr, outputs.data(), 0);
    record->processReplacing(record, nullptr, outputs.data(), -64);
    record->processReplacing(record, nullptr, outputs.data(), INT_MIN);
    record->processReplacing(record, nullptr, nullptr, 64);
    // With one channel missing the whole block must be dropped; the other fifteen buffers have to
    // keep their sentinel too.
    outputs[7] = nullptr;
    record->processReplacing(record, nullptr, outputs.data(), 64);
    for (const auto& channel : channels)
        EXPECT_EQ(channel[0], 9.0f);
}

TEST_F(OstinPlugin, ImplausibleHostSettingsAreIgnored)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float rate : {std::nanf(""), 0.0f, -48000.0f, inf, 1.0e12f})
        EXPECT_EQ(host.dispatch(effSetSampleRate, 0, 0, nullptr, rate), 0);
    EXPECT_EQ(host.dispatch(effSetBlockSize, 0, -1), 0);
    // Programs run from 0 to 42, so 43 is the first one past the end. Program 0 must still be
    // selected after all three requests.
    for (intptr_t program : {intptr_t{-1}, intptr_t{43}, static_cast<intptr_t>(INT_MAX)})
        host.dispatch(effSetProgram, 0, program);
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    char name[64];
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 43, 0, name), 0);
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, -1, 0, name), 0);
    host.process(64);  // still renders afterwards
    EXPECT_TRUE(std::isfinite(host.output(0)[63]));
}

TEST_F(OstinPlugin, UnterminatedHostTextsAreNotOverread)
{
    std::vector<char> endless(300, 'r');  // no terminator; a sanitized build flags any overread
    EXPECT_EQ(host.dispatch(effCanDo, 0, 0, endless.data()), -1);
    host.dispatch(effSetProgramName, 0, 0, endless.data());
    // The 300 characters sent do not fit a program name, so the stored name must have been cut and
    // terminated within the limit.
    const TextAnswer name = host.queryText(effGetProgramName, 0, kVstMaxProgNameLen);
    EXPECT_TRUE(name.terminatedInside);
}

TEST_F(OstinPlugin, HostsFloatModeSurvivesProcessing)
{
    // The full SSE control and status register is compared. Besides the rounding and denormal
    // modes it holds sticky exception flags, so a flag newly raised by the block would fail the
    // test even with the modes put back.
    const unsigned int before = _mm_getcsr();
    host.process(128);
    EXPECT_EQ(_mm_getcsr(), before);
}

}  // namespace
