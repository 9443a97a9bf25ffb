// What a host learns about Ostin: numbers, texts, capabilities, output pins, the entry's checks.
#include <climits>
#include <cmath>
#include <cstring>

#include "tests/integration/OstinPluginFixture.h"

namespace {

// Asks the loaded plug-in who it is and compares the answers with fixed values: the fields of its
// record, dispatcher numbers and texts, supported features and output pins. The later tests go on
// to behaviour a host depends on, such as asking for MIDI on resume, filling all outputs, refusing
// a host without a version and keeping instances apart. Hosts store some of these values with
// their projects, so a changed ID or parameter count can break saved work.
TEST_F(OstinPlugin, RecordCarriesTheIdentity)
{
    const AEffect& record = *effect();
    EXPECT_EQ(record.magic, 0x56737450);
    EXPECT_EQ(record.uniqueID, 0x426D4F73);  // 'BmOs'
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.numPrograms, kPrograms);
    EXPECT_EQ(record.numParams, kParameters);
    EXPECT_EQ(record.numInputs, 0);
    EXPECT_EQ(record.numOutputs, kOutputs);
    // The editor, when the build has one, adds HasEditor; nothing else may be set.
    EXPECT_EQ(record.flags & ~effFlagsHasEditor, effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_NE(record.processReplacing, nullptr);
    EXPECT_EQ(record.flags & effFlagsCanDoubleReplacing, 0);
}

TEST_F(OstinPlugin, DispatcherAnswersTheIdentityNumbers)
{
    struct Case {
        int32_t opcode;
        intptr_t expected;
    };
    // The opcodes go out with default arguments, so effCanBeAutomated asks about parameter 0,
    // which exists.
    const Case cases[] = {{effGetVendorVersion, 1300},      {effGetVstVersion, 2400},
                          {effGetPlugCategory, 2},          {effGetNumMidiInputChannels, 1},
                          {effGetNumMidiOutputChannels, 1}, {effCanBeAutomated, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(host.dispatch(c.opcode), c.expected) << "opcode " << c.opcode;
}

TEST_F(OstinPlugin, IdentityTextsAreTerminatedInsideTheirBuffers)
{
    struct Case {
        int32_t opcode;
        std::size_t limit;
        const char* expected;
    };
    // The limit is the room a host gives for that text: 32 bytes for the effect name, 64 for the
    // other two.
    const Case cases[] = {{effGetEffectName, 32, "Ostin"},
                          {effGetProductString, 64, "Ostin"},
                          {effGetVendorString, 64, "Brightmoor, Inc."}};
    for (const Case& c : cases) {
        const TextAnswer answer = host.queryText(c.opcode, 0, c.limit);
        EXPECT_EQ(answer.result, 1);
        EXPECT_EQ(answer.text, c.expected);
        EXPECT_TRUE(answer.terminatedInside);
        EXPECT_TRUE(answer.untouchedBeyond);
    }
}

TEST_F(OstinPlugin, CanDoAnswersOnlyTheExactTexts)
{
    struct Case {
        const char* text;
        intptr_t expected;
    };
    // The refused texts are near misses. A comparison that ignores case, trims spaces or stops at
    // the end of a known text would accept some of them: "sendVstMidiEvents" begins with the
    // supported "sendVstMidiEvent".
    const Case cases[] = {
        {"receiveVstEvents", 1},     {"receiveVstMidiEvent", 1},   {"sendVstMidiEvent", 1},
        {"receiveVstTimeInfo", 1},   {"sendVstMidiEvents", -1},    {"SendVstMidiEvent", -1},
        {"receiveVstEvent", -1},     {"receiveVstTimeInfo ", -1},  {" receiveVstEvents", -1},
        {"receiveVstMidiEvenT", -1}, {"sendVstEvents", -1},        {"sendVstTimeInfo", -1},
        {"offline", -1},             {"bypass", -1},               {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.canDo(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(host.canDo(nullptr), -1);
}

TEST_F(OstinPlugin, OutputPinsNameTheMixAndTheSevenVoicePairs)
{
    for (int32_t index = 0; index < kOutputs; ++index) {
        VstPinProperties pin;
        // A recognisable fill shows which fields the plug-in wrote; an int32 left alone reads back
        // as 0x5A5A5A5A.
        std::memset(&pin, 0x5A, sizeof(pin));
        // Stops the test on a refusal, since the label would then hold no terminator and building
        // a string from it would read past the array.
        ASSERT_EQ(host.dispatch(effGetOutputProperties, index, 0, &pin), 1) << index;
        // Two pins share a voice: pins 2 and 3 give '0', and pin 15 gives (15 - 2) / 2 = 6. The
        // trailing space belongs to the label.
        const std::string expected =
            index < 2 ? "Ostin Mix" : std::string("Ostin ") + static_cast<char>('0' + (index - 2) / 2) + " ";
        EXPECT_EQ(std::string(pin.label), expected) << index;
        EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(pin.arrangementType, 0x5A5A5A5A) << "fields other than label and flags stay as they were";
        EXPECT_EQ(pin.shortLabel[0], 0x5A);
    }
}

TEST_F(OstinPlugin, OutputPinLabelsOfTheEdgeCases)
{
    struct Case {
        int32_t index;
        const char* label;
    };
    for (const Case& c : {Case{2, "Ostin 0 "}, Case{3, "Ostin 0 "}, Case{14, "Ostin 6 "}, Case{15, "Ostin 6 "}}) {
        VstPinProperties pin = {};
        host.dispatch(effGetOutputProperties, c.index, 0, &pin);
        EXPECT_STREQ(pin.label, c.label);
    }
}

TEST_F(OstinPlugin, OutputPinsOutsideTheSixteenAreRefusedAndLeftAlone)
{
    for (int32_t index : {16, 17, -1, INT_MIN, INT_MAX}) {
        VstPinProperties pin;
        std::memset(&pin, 0x5A, sizeof(pin));
        EXPECT_EQ(host.dispatch(effGetOutputProperties, index, 0, &pin), 0) << index;
        EXPECT_EQ(pin.label[0], 0x5A);
        EXPECT_EQ(pin.flags, 0x5A5A5A5A);
    }
    // The plug-in has no inputs, so even input 0 is refused.
    VstPinProperties input = {};
    EXPECT_EQ(host.dispatch(effGetInputProperties, 0, 0, &input), 0);
}

TEST_F(OstinPlugin, ResumeAsksTheHostForMidi)
{
    // Start-up has already resumed the plug-in, perhaps more than once, so this is a lower bound.
    // The exact count comes after the records are cleared.
    EXPECT_GE(host.callCount(audioMasterWantMidi), 1);
    host.clearRecords();
    host.suspend();
    host.resume();
    EXPECT_EQ(host.callCount(audioMasterWantMidi), 1);
}

TEST_F(OstinPlugin, ProcessingWritesEverySampleOfEveryOutput)
{
    // The host fills its buffers with NaN first: any sample left unwritten shows.
    for (int32_t frames : {1, 17, 512}) {
        host.process(frames);
        // Checked first and fatal, because the loop below reads all kOutputs buffers.
        ASSERT_EQ(host.outputCount(), kOutputs);
        for (int32_t channel = 0; channel < kOutputs; ++channel)
            for (int32_t frame = 0; frame < frames; ++frame)
                ASSERT_TRUE(std::isfinite(host.output(channel)[frame]))
                    << "channel " << channel << " frame " << frame << " of " << frames;
    }
}

TEST(OstinEntry, AHostAnsweringVersionZeroGetsNothing)
{
    TestHost host;
    // Has to be set before load, since the entry asks for the version while loading.
    host.answers().version = 0;
    EXPECT_FALSE(host.load(OSTIN_PLUGIN_PATH));
    EXPECT_EQ(host.effect(), nullptr);
    // Nothing was built: the version query is the only call the entry made.
    EXPECT_EQ(host.callCount(audioMasterVersion), 1);
    EXPECT_EQ(host.totalCallCount(), 1);
}

TEST(OstinEntry, InstancesAreIndependent)
{
    TestHost first;
    TestHost second;
    ASSERT_TRUE(first.load(OSTIN_PLUGIN_PATH));
    ASSERT_TRUE(second.load(OSTIN_PLUGIN_PATH));
    EXPECT_NE(first.effect(), second.effect());
    // Both instances write the same parameter with different values. If they shared storage, the
    // first would read back 0.75.
    first.setParameter(168, 0.25f);
    second.setParameter(168, 0.75f);
    EXPECT_FLOAT_EQ(first.getParameter(168), 0.25f);
    EXPECT_FLOAT_EQ(second.getParameter(168), 0.75f);
    // Closing one instance must not take away anything the other still uses, so the second is read
    // once more.
    first.close();
    EXPECT_FLOAT_EQ(second.getParameter(168), 0.75f);
}

}  // namespace
