// Controller learn and the editor's other engine entry points, on an Ostin built in-process
// with a recording editor link and its own settings folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/OstinEditorLink.h"
#include "params/ParameterLayout.h"
#include "tests/core/EngineHarness.h"
#include "tests/tools/TempFolder.h"

using namespace ostin;

namespace {

// Drives an in-process effect through its learn calls and raw MIDI events, then checks what comes
// out: the saved assignments file, the calls on the editor link and the parameter values.
// RecordingEditor appends those calls in order, so tests can compare whole sequences. The fixture
// points the configuration folder at a temporary one, so a test writes the assignments file first,
// then builds the effect that reads it, then sends controllers. A learn is armed with
// startMidiLearn and completes when the same controller arrives twice in a row.
class RecordingEditor : public OstinEditorLink {
public:
    void parameterChanged(int index, float) override { changed.push_back(index); }
    void showNeuronInput(int, int) override {}
    void showNeuronThreshold(int, int) override {}
    void flashNeuron(int neuron) override { flashed.push_back(neuron); }
    void highlightParameter(int index, bool on) override { highlights.push_back({index, on}); }
    void programChanged() override { ++programChanges; }

    std::vector<int> changed;
    std::vector<int> flashed;
    // On and off calls share one ordered list, so a test can tell that the old parameter goes dark
    // before the new one lights.
    std::vector<std::pair<int, bool>> highlights;
    int programChanges = 0;
};

class MidiLearnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs with an empty
        // configuration path.
        ASSERT_FALSE(config.path().empty());
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    }

    std::string filePath() const { return (config.path() / "Brightmoor" / "Ostin MIDI Assignments.txt").string(); }

    void writeFile(const std::string& text)
    {
        // The effect may not have made the folder yet, and an existing one is left alone. The
        // stream below is a temporary, closed at the end of its statement, so the text is in the
        // file before build() runs.
        std::filesystem::create_directories(config.path() / "Brightmoor");
        std::ofstream(filePath()) << text;
    }

    std::string fileText() const
    {
        std::ifstream in(filePath());
        std::stringstream text;
        text << in.rdbuf();
        // Failing to open sets the state of in, while copying an empty file only marks the text
        // stream as failed. An empty file therefore gives "" and an absent one "<missing>", which
        // the unlearn test depends on.
        return in ? text.str() : std::string("<missing>");
    }

    // A fresh effect reading the folder's file, with the recording editor attached.
    Ostin& build()
    {
        // Calling this again replaces the engine; the new harness is constructed before the
        // assignment destroys the old one.
        engine = std::make_unique<EngineHarness>();
        engine->effect().setEditorLink(&editor);
        return engine->effect();
    }

    // Sends one control change on the first channel (status 0xB0, low four bits 0) in a list of
    // its own. The event lives on this stack frame, so it is valid only during the processEvents
    // call. build() must have run, since engine is null before it.
    void controller(uint8_t number, uint8_t value)
    {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof e;
        e.midiData[0] = static_cast<char>(0xB0);
        e.midiData[1] = static_cast<char>(number);
        e.midiData[2] = static_cast<char>(value);
        VstEvents list{};
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<VstEvent*>(&e);
        engine->effect().processEvents(&list);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when no engine exists. Detaching first keeps
        // the engine's destruction from calling into the editor.
        if (engine)
            engine->effect().setEditorLink(nullptr);
    }

    // Members are destroyed in reverse order, so the engine goes first, while the editor and the
    // folder still exist.
    TempFolder config;
    RecordingEditor editor;
    std::unique_ptr<EngineHarness> engine;
};

TEST_F(MidiLearnTest, OnlyTheSameControllerTwiceInARowAssigns)
{
    // In {99, 10, 11, 10} controller 10 comes twice, but 11 in between breaks the pair, so nothing
    // is assigned. In {99, 10, 10} the repeat is adjacent and the file gets "175 10", parameter
    // first.
    const struct {
        std::vector<uint8_t> controllers;
        bool assigned;
    } cases[] = {{{99, 10}, false}, {{99, 11, 10}, false}, {{99, 10, 11, 10}, false}, {{99, 10, 10}, true},
                 {{99, 11, 10, 10}, true}};
    for (const auto& c : cases) {
        writeFile("");
        Ostin& effect = build();
        effect.startMidiLearn(kFilterFrequency);
        for (uint8_t number : c.controllers)
            controller(number, 64);
        EXPECT_EQ(fileText(), c.assigned ? "175 10\n" : "") << c.controllers.size();
        // Learned, controller 10 drives 175; still armed, it only completes the learn.
        controller(10, 0);
        // The unassigned rows end on controller 10, so the extra message makes their pair and must
        // leave the value alone. The check works only if the parameter starts at something other
        // than 0.
        EXPECT_EQ(engine->effect().getParameter(kFilterFrequency) == 0.0f, c.assigned);
    }
}

// The highlight goes on once when armed and off once when the second 10 completes the learn. After
// that controller 10 is an ordinary controller, and value 127 sets the parameter to 1.0.
TEST_F(MidiLearnTest, CompletedLearnLeavesLearnModeAndTheHighlight)
{
    writeFile("");
    Ostin& effect = build();
    effect.startMidiLearn(kFilterFrequency);
    EXPECT_EQ(editor.highlights, (std::vector<std::pair<int, bool>>{{175, true}}));
    controller(99, 0);
    controller(10, 0);
    controller(10, 0);
    EXPECT_EQ(editor.highlights, (std::vector<std::pair<int, bool>>{{175, true}, {175, false}}));
    editor.changed.clear();
    controller(10, 127);
    EXPECT_EQ(editor.changed, std::vector<int>{175});
    EXPECT_EQ(effect.getParameter(kFilterFrequency), 1.0f);
}

// The pair is already in the file and is learned twice more; appending without a check would leave
// "175 10" three times.
TEST_F(MidiLearnTest, LearningAnAssignedPairAgainKeepsOneEntry)
{
    writeFile("175 10\n");
    Ostin& effect = build();
    for (int round = 0; round < 2; ++round) {
        effect.startMidiLearn(kFilterFrequency);
        // A different controller goes first, so that the two 10s make the pair whatever the
        // previous round left remembered.
        controller(99, 0);
        controller(10, 0);
        controller(10, 0);
    }
    EXPECT_EQ(fileText(), "175 10\n");
}

// Parameter 177 is learned before 168 and must stay first, both in the file and in the order of
// the editor calls. Sorting by parameter number would break this.
TEST_F(MidiLearnTest, ParametersOfOneControllerApplyInAssignmentOrder)
{
    writeFile("");
    Ostin& effect = build();
    for (int parameter : {kFxLevel, kMasterLevel}) {
        effect.startMidiLearn(parameter);
        controller(99, 0);
        controller(7, 0);
        controller(7, 0);
    }
    EXPECT_EQ(fileText(), "177 7\n168 7\n");
    editor.changed.clear();
    controller(7, 127);
    EXPECT_EQ(editor.changed, (std::vector<int>{kFxLevel, kMasterLevel}));
    EXPECT_EQ(effect.getParameter(kMasterLevel), 1.0f);
    EXPECT_EQ(effect.getParameter(kFxLevel), 1.0f);
}

// A second startMidiLearn on the armed parameter is the unlearn gesture. It drops 175 from
// controllers 3, 7 and 74 alike but keeps 12 on controller 7, which it shared.
TEST_F(MidiLearnTest, ClickingTheArmedParameterAgainForgetsAllItsControllers)
{
    writeFile("175 3\n12 7\n175 7\n175 74\n");
    Ostin& effect = build();
    effect.startMidiLearn(kFilterFrequency);
    effect.startMidiLearn(kFilterFrequency);
    EXPECT_EQ(fileText(), "12 7\n");
    EXPECT_EQ(editor.highlights, (std::vector<std::pair<int, bool>>{{175, true}, {175, false}}));
    // Learn mode is over: controllers apply again.
    controller(7, 127);
    EXPECT_EQ(effect.getParameter(12), 1.0f);

    effect.startMidiLearn(12);
    effect.startMidiLearn(12);
    // Forgetting the last assignment must leave an empty file; a deleted one would read as
    // "<missing>".
    EXPECT_EQ(fileText(), "");
}

// The first 10 arrives while 175 is armed and the second while 176 is, yet they count as a pair,
// so one message after the re-arm completes the learn for 176.
TEST_F(MidiLearnTest, ArmingAnotherParameterMovesTheHighlightAndStaysInLearnMode)
{
    writeFile("");
    Ostin& effect = build();
    effect.startMidiLearn(kFilterFrequency);
    controller(99, 0);
    controller(10, 0);
    effect.startMidiLearn(kFilterWidth);
    controller(10, 0);  // the armed controller survives the re-arm
    EXPECT_EQ(fileText(), "176 10\n");
    EXPECT_EQ(editor.highlights,
              (std::vector<std::pair<int, bool>>{{175, true}, {175, false}, {176, true}, {176, false}}));
}

TEST_F(MidiLearnTest, ModeControllersNeverArmAndBadIndicesNeverLearn)
{
    writeFile("");
    Ostin& effect = build();
    effect.startMidiLearn(kFilterFrequency);
    controller(99, 0);
    // Each mode controller is sent twice in a row, which would complete a learn for an ordinary
    // one. They must not replace the remembered 99 either, or the single 99 below could not
    // complete the pair.
    for (uint8_t number : {123, 123, 126, 126})
        controller(number, 0);
    controller(99, 0);  // still armed from before the mode messages: this completes it
    EXPECT_EQ(fileText(), "175 99\n");

    // Parameters run from 0 to 182, so -1 and 183 are the nearest indices outside. The two 98s
    // would be written to the file if one of them had armed a learn.
    for (int bad : {-1, 183, 100000}) {
        effect.startMidiLearn(bad);
        controller(98, 0);
        controller(98, 0);
    }
    EXPECT_EQ(fileText(), "175 99\n");
}

TEST_F(MidiLearnTest, KeysFlashTheirNeuron)
{
    writeFile("");
    build();
    VstMidiEvent e{};
    e.type = kVstMidiType;
    e.byteSize = sizeof e;
    // Note-on with channel bits 5, key 65 and velocity 100; one flash of neuron 3 is expected, and
    // a second one would fail the comparison.
    e.midiData[0] = static_cast<char>(0x95);
    e.midiData[1] = 65;
    e.midiData[2] = 100;
    VstEvents list{};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&e);
    engine->effect().processEvents(&list);
    EXPECT_EQ(editor.flashed, std::vector<int>{3});
}

TEST_F(MidiLearnTest, ConnectionEditsAreInTheChunkAtOnce)
{
    writeFile("");
    Ostin& effect = build();
    // Fetches the chunk anew on each call, so it sees the state right after the toggle.
    // Connections lie in rows of seven: (2, 5) is entry 7 * 2 + 5 = 19.
    auto connection = [&effect] {
        void* data = nullptr;
        EXPECT_EQ(effect.getChunk(&data, true), 836);
        return static_cast<const OstinProgram*>(data)->connections[7 * 2 + 5];
    };
    effect.toggleConnection(2, 5);
    EXPECT_EQ(connection(), 1);
    effect.toggleConnection(2, 5);
    EXPECT_EQ(connection(), 0);
}

TEST_F(MidiLearnTest, ProgramChangeTellsTheEditor)
{
    writeFile("");
    Ostin& effect = build();
    effect.setProgram(3);
    EXPECT_EQ(editor.programChanges, 1);
    // Program 43 must not reach the editor, so the count stays at the 1 from program 3.
    effect.setProgram(43);
    EXPECT_EQ(editor.programChanges, 1);
}

}  // namespace

namespace {

// The entry layer refuses some lists; the effect itself must survive any that get past it.
TEST_F(MidiLearnTest, EffectAnswersOneForAnyEventList)
{
    writeFile("");
    Ostin& effect = build();
    EXPECT_EQ(effect.processEvents(nullptr), 1);
    VstEvents list{};
    // The last count is the smallest 32-bit integer, written as a subtraction because 2147483648
    // does not fit an int before the minus sign applies.
    for (int32_t count : {0, -1, -2147483647 - 1}) {
        list.numEvents = count;
        EXPECT_EQ(effect.processEvents(&list), 1);
    }
    list.numEvents = 2;  // both entries null
    EXPECT_EQ(effect.processEvents(&list), 1);
    EXPECT_TRUE(editor.flashed.empty());
}

}  // namespace
