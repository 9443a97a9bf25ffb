// The C entry points as a host calls them: argument guards, text limits, exceptions, effClose.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/platform/vst/ProbeEffect.h"

namespace {

// Calls an effect the way a host does, through the function pointers in its AEffect record, and
// checks what gets past the entry layer. The fixture creates a ProbeEffect with a host callback
// that answers just the version query, and keeps its record. Tests send opcodes, parameter values
// and audio blocks, then read probe->calls to see whether the effect was reached. Refused calls
// answer with a fixed value and leave host buffers alone. effClose destroys the probe, so neither
// probe nor record may be used after it.
intptr_t VSTCALLBACK silentHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe = new ProbeEffect(silentHost, &destroyed);
        record = probe->getAeffect();
    }
    void TearDown() override
    {
        if (!destroyed)
            record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    // The probe gets the address of this flag, so the flag has to outlive it; TearDown reads it to
    // avoid closing twice.
    bool destroyed = false;
    ProbeEffect* probe = nullptr;
    AEffect* record = nullptr;
};

// bytes includes the terminator, so a limit of 9 means at most 8 characters of text.
struct TextLimit {
    int32_t opcode;
    std::size_t bytes;
};

class TextLimitTest : public EntryTest, public ::testing::WithParamInterface<TextLimit> {};

TEST_P(TextLimitTest, HostGetsATerminatedTextWithinTheLimitOfTheCall)
{
    const TextLimit& limit = GetParam();
    char buffer[256];
    // The marker tells untouched bytes from written ones, so the loop below can find a write past
    // the limit.
    std::memset(buffer, '#', sizeof(buffer));
    dispatch(limit.opcode, 1, 0, buffer);
    // Exactly bytes - 1, for example 23 for a limit of 24, shows that the text was cut at the
    // limit and not earlier. This relies on the probe answering with texts at least that long.
    EXPECT_EQ(std::strlen(buffer), limit.bytes - 1);
    for (std::size_t i = limit.bytes; i < sizeof(buffer); ++i)
        ASSERT_EQ(buffer[i], '#') << "byte " << i << " written past the limit";
}

INSTANTIATE_TEST_SUITE_P(Opcodes, TextLimitTest,
                         ::testing::Values(TextLimit{effGetParamName, 9}, TextLimit{effGetParamLabel, 9},
                                           TextLimit{effGetParamDisplay, 9}, TextLimit{effGetProgramName, 24},
                                           TextLimit{effGetProgramNameIndexed, 24},
                                           TextLimit{effGetEffectName, 32}, TextLimit{effGetVendorString, 64},
                                           TextLimit{effGetProductString, 64}));

TEST_F(EntryTest, PointerOpcodesWithNullPointerAnswerZeroWithoutReachingTheEffect)
{
    const int32_t opcodes[] = {effGetProgramName,      effGetParamLabel,       effGetParamDisplay,
                               effGetParamName,        effSetProgramName,      effGetProgramNameIndexed,
                               effGetEffectName,       effGetVendorString,     effGetProductString,
                               effString2Parameter,    effGetChunk,            effSetChunk,
                               effProcessEvents,       effGetOutputProperties, effGetInputProperties,
                               effEditGetRect,         effEditOpen,            effGetParameterProperties};
    for (int32_t opcode : opcodes)
        EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
    // In VST 2 a 0 from effCanDo means "don't know" and -1 means "no", so a missing question gets
    // a clear no.
    EXPECT_EQ(dispatch(effCanDo, 0, 0, nullptr), -1);
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(EntryTest, ParameterIndexOutsideTheCountNeverReachesTheEffect)
{
    // One below the range, one past it and both extremes; valid indices run from 0 to kParams - 1.
    for (int32_t index : {-1, ProbeEffect::kParams, INT_MIN, INT_MAX}) {
        char text[64] = "untouched";
        EXPECT_EQ(dispatch(effGetParamName, index, 0, text), 0);
        EXPECT_EQ(dispatch(effGetParamDisplay, index, 0, text), 0);
        EXPECT_EQ(dispatch(effGetParamLabel, index, 0, text), 0);
        EXPECT_EQ(dispatch(effCanBeAutomated, index), 0);
        EXPECT_STREQ(text, "untouched");
        EXPECT_EQ(record->getParameter(record, index), 0.0f);
        // setParameter returns nothing, so only the call count after the loop can show that it was
        // stopped.
        record->setParameter(record, index, 0.5f);
    }
    EXPECT_EQ(probe->calls, 0);
    // The last valid index still gets through, so the guard does not refuse too much.
    EXPECT_EQ(dispatch(effCanBeAutomated, ProbeEffect::kParams - 1), 1);
}

TEST_F(EntryTest, HostParameterValuesArriveInsideZeroToOne)
{
    struct Case {
        float sent;
        float received;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with both limits, so it needs a rule of its own and becomes 0. Infinities
    // and finite values outside the range go to the nearer end: 7 to 1, -5 to 0.
    const Case cases[] = {{std::nanf(""), 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {-5.0f, 0.0f},
                          {7.0f, 1.0f},          {0.25f, 0.25f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        record->setParameter(record, 2, c.sent);
        EXPECT_EQ(probe->lastValue, c.received) << "sent " << c.sent;
    }
}

TEST_F(EntryTest, NonFiniteParameterAnswersReachTheHostAsZero)
{
    // The guard works in the other direction too: NaN from the effect becomes 0, while 0.75 passes
    // unchanged.
    probe->parameterAnswer = std::nanf("");
    EXPECT_EQ(record->getParameter(record, 1), 0.0f);
    probe->parameterAnswer = 0.75f;
    EXPECT_EQ(record->getParameter(record, 1), 0.75f);
}

TEST_F(EntryTest, ExceptionsStopAtTheEntry)
{
    // The calls below have valid arguments, so they get past the guards, and the fallback answers
    // must come from caught exceptions.
    probe->throwing = true;
    char text[64] = {};
    EXPECT_EQ(dispatch(effGetParamName, 0, 0, text), 0);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, const_cast<char*>("x")), -1);
    record->setParameter(record, 0, 0.5f);
    EXPECT_EQ(record->getParameter(record, 0), 0.0f);
    std::vector<float> channel(8);
    // One buffer serves as all four channels, which is enough because the samples are not checked.
    float* outputs[4] = {channel.data(), channel.data(), channel.data(), channel.data()};
    record->processReplacing(record, nullptr, outputs, 8);
    // With no calls at all, the answers above would only prove that the arguments were refused.
    EXPECT_GT(probe->calls, 0);
}

TEST_F(EntryTest, UnknownOpcodesAnswerZero)
{
    for (int32_t opcode : {9, 200, -1, 1000, INT_MAX, INT_MIN})
        EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
}

TEST_F(EntryTest, ARecordWithoutMagicIsRefused)
{
    // Only the copy loses its magic, so TearDown can still close the effect through the real
    // record.
    AEffect copy = *record;
    copy.magic = 0;
    char text[64] = "untouched";
    EXPECT_EQ(copy.dispatcher(&copy, effGetEffectName, 0, 0, text, 0.0f), 0);
    // The record pointer has to be checked before magic is read through it.
    EXPECT_EQ(copy.dispatcher(nullptr, effGetEffectName, 0, 0, text, 0.0f), 0);
    EXPECT_STREQ(text, "untouched");
}

TEST_F(EntryTest, CloseDestroysTheEffect)
{
    EXPECT_EQ(dispatch(effClose), 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(EntryTest, BlocksWithoutFramesOrBuffersNeverReachTheEffect)
{
    std::vector<float> a(16, 9.0f), b(16, 9.0f), c(16, 9.0f), d(16, 9.0f);
    float* outputs[4] = {a.data(), b.data(), c.data(), d.data()};
    // One null among the channel pointers refuses the whole block, not just that channel.
    float* withHole[4] = {a.data(), nullptr, c.data(), d.data()};
    record->processReplacing(record, nullptr, outputs, 0);
    record->processReplacing(record, nullptr, outputs, -1);
    record->processReplacing(record, nullptr, outputs, INT_MIN);
    record->processReplacing(record, nullptr, nullptr, 16);
    record->processReplacing(record, nullptr, withHole, 16);
    record->processDoubleReplacing(record, nullptr, nullptr, 16);
    EXPECT_EQ(probe->calls, 0);
    // The 9 is still there, so the refused blocks wrote nothing to the start of a, although a was
    // valid in withHole.
    EXPECT_EQ(a[0], 9.0f);
    record->processReplacing(record, nullptr, outputs, 16);
    EXPECT_EQ(probe->calls, 1);
    // The last sample of the last channel went from 9 to 0, so the accepted block ran to its full
    // length.
    EXPECT_EQ(d[15], 0.0f);
}

TEST_F(EntryTest, ImplausibleSampleRatesAndBlockSizesAreIgnored)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 10 and 1e9 are positive and finite but refused as well, so the check needs a lower and an
    // upper bound.
    for (float rate : {std::nanf(""), 0.0f, -44100.0f, inf, -inf, 1.0e9f, 10.0f})
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(probe->getSampleRate(), 44100.0f);
    dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(probe->lastSampleRate, 96000.0f);
    EXPECT_EQ(probe->getSampleRate(), 96000.0f);

    // Read instead of assumed, since the test only needs the size to stay the same.
    const int32_t blockBefore = probe->getBlockSize();
    for (intptr_t size : {intptr_t{0}, intptr_t{-64}, static_cast<intptr_t>(INT_MIN)})
        dispatch(effSetBlockSize, 0, size);
    EXPECT_EQ(probe->getBlockSize(), blockBefore);
    dispatch(effSetBlockSize, 0, 256);
    EXPECT_EQ(probe->getBlockSize(), 256);
}

TEST_F(EntryTest, ProgramNumbersOutsideTheBankAreIgnored)
{
    // Starting from 2 makes a wrong fallback to program 0 visible.
    dispatch(effSetProgram, 0, 2);
    for (intptr_t program : {intptr_t{-1}, intptr_t{ProbeEffect::kPrograms}, static_cast<intptr_t>(INT_MAX)})
        dispatch(effSetProgram, 0, program);
    EXPECT_EQ(dispatch(effGetProgram), 2);
    char text[64];
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, ProbeEffect::kPrograms, 0, text), 0);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, -1, 0, text), 0);
}

TEST_F(EntryTest, UnterminatedHostTextIsReadWithinABound)
{
    std::vector<char> endless(4096, 'a');  // no terminator anywhere
    dispatch(effCanDo, 0, 0, endless.data());
    // A plain strlen would run past the 4096 bytes; a length below 256 shows that reading stops at
    // a bound of its own.
    EXPECT_LT(probe->lastText.size(), 256u);
    dispatch(effSetProgramName, 0, 0, endless.data());
    EXPECT_LT(probe->lastText.size(), 256u);
}

TEST_F(EntryTest, NegativeEventCountsAndChunkSizesAreRefused)
{
    VstEvents events = {};
    events.numEvents = -3;
    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, &events), 0);
    char data[8] = {};
    EXPECT_EQ(dispatch(effSetChunk, 0, -1, data), 0);
    EXPECT_EQ(probe->calls, 0);
    events.numEvents = 0;
    // An empty event list is valid and is answered with 1, unlike a negative count.
    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, &events), 1);
}

TEST_F(EntryTest, PinPropertiesKeepTheHostsOtherFieldsAndATerminatedLabel)
{
    VstPinProperties pin;
    // Marks the whole structure, so a 32-bit field that is left alone still reads 0x5A5A5A5A.
    std::memset(&pin, 0x5A, sizeof(pin));
    EXPECT_EQ(dispatch(effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_EQ(pin.flags, 3);
    // The label fills its field, with the terminator in the very last byte.
    EXPECT_EQ(std::strlen(pin.label), sizeof(pin.label) - 1);
    EXPECT_EQ(pin.arrangementType, 0x5A5A5A5A);
    EXPECT_EQ(pin.shortLabel[0], 0x5A);

    VstPinProperties refused;
    std::memset(&refused, 0x5A, sizeof(refused));
    EXPECT_EQ(dispatch(effGetOutputProperties, 3, 0, &refused), 0);
    EXPECT_EQ(dispatch(effGetOutputProperties, 4, 0, &refused), 0);
    EXPECT_EQ(dispatch(effGetOutputProperties, -1, 0, &refused), 0);
    // A refused index must not write to the host's structure, so the marker is still there.
    EXPECT_EQ(refused.label[0], 0x5A);
    EXPECT_EQ(refused.flags, 0x5A5A5A5A);
}

TEST_F(EntryTest, EditorOpcodesReachTheOwnedEditor)
{
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);  // no editor yet
    EXPECT_EQ(record->flags & effFlagsHasEditor, 0);

    bool editorDestroyed = false;
    auto* editor = new ProbeEditor(probe, &editorDestroyed);
    // The effect now owns the editor, and the flag tells the host that there is one.
    probe->setEditor(editor);
    EXPECT_NE(record->flags & effFlagsHasEditor, 0);
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 451);

    // Its address merely serves as a non-null parent pointer to compare; the value is not used.
    int parent = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &parent), 1);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->parent(), &parent);
    dispatch(effEditIdle);
    dispatch(effEditClose);
    EXPECT_FALSE(editor->isOpen());

    // Closing the effect takes the editor with it, so only the local flag is read afterwards.
    dispatch(effClose);
    EXPECT_TRUE(editorDestroyed);
}

TEST_F(EntryTest, ReplacingTheEditorDeletesTheOldOneAndNullClearsTheFlag)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    probe->setEditor(new ProbeEditor(probe, &firstDestroyed));
    // The first editor must go at once, since the test keeps no pointer to it.
    probe->setEditor(new ProbeEditor(probe, &secondDestroyed));
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    probe->setEditor(nullptr);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(record->flags & effFlagsHasEditor, 0);
}

}  // namespace
