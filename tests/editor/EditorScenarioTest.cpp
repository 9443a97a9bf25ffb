// A musician at the built plug-in's editor: real pointer and key input in a real X11 window
// under Xvfb, judged by what reaches the host (automation with its gestures, the program chunk,
// the MIDI Ostin plays, the learned controllers' file) and by the pixels on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/gui/CColor.h"
#include "platform/gui/CPoint.h"
#include "tests/editor/HostWindow.h"
#include "tests/editor/PointerRobot.h"
#include "tests/editor/XvfbServer.h"
#include "tests/tools/TempFolder.h"
#include "tools/host/TestHost.h"

namespace {

constexpr int32_t kWidth = 451;
constexpr int32_t kHeight = 425;
constexpr CColor kAccent{65, 122, 163, 255};
constexpr CColor kWhite{255, 255, 255, 255};

// Parameter indices as the host sees them.
constexpr int32_t kThresholdOf[7] = {1, 21, 41, 61, 81, 101, 121};
constexpr int32_t kPitchOf0 = 0;
constexpr int32_t kPitchOf3 = 60;
constexpr int32_t kLevelOf0 = 142;
constexpr int32_t kTempo = 179;
constexpr int32_t kClockMode = 180;
constexpr int32_t kPlayStop = 181;
constexpr int32_t kProgramBytes = 836;
constexpr int32_t kConnectionsOffset = 756;

// Places on the panel: the centre of each neuron, and the controls the scenes use.
constexpr CPoint kNeuronCentre[7] = {{113, 190}, {113, 134}, {161, 162}, {161, 218},
                                     {113, 246}, {65, 218},  {65, 162}};
constexpr CPoint kVoiceSelector{256, 92};
constexpr CPoint kThresholdDisplay{294, 92};
constexpr CPoint kConnectSwitch{198, 123};
constexpr CPoint kClearAll{192, 262};
constexpr CPoint kTempoFirstDigit{21, 92};
constexpr CPoint kLevelSlider0{123, 378};

std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string output(const std::string& name) { return std::string(OSTIN_TEST_OUTPUT_DIR) + "/" + name; }

bool near(const CColor& a, const CColor& b, int tolerance = 24)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

class EditorScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server->running())
            GTEST_SKIP() << server->whyNot();
        robot = std::make_unique<PointerRobot>();
        if (!robot->usable())
            GTEST_SKIP() << "the X server has no XTest extension";
        // Learned controllers go to a folder of this test's own.
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        window = std::make_unique<HostWindow>();
        ASSERT_TRUE(window->connected());
        ASSERT_TRUE(host.load(OSTIN_PLUGIN_PATH)) << host.error();
        host.open();
        window->createParent(kWidth, kHeight);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window->parent())), 1);
        robot->setBetweenEvents([this] { idle(); });
        // Away from every control, so the first move is a real entry into the window.
        robot->moveTo(440, 300);
        idle();
        host.clearRecords();
    }

    void TearDown() override
    {
        if (window != nullptr)
            host.dispatch(effEditClose);
    }

    void idle(int times = 2)
    {
        for (int i = 0; i < times; ++i) {
            window->sync();
            host.dispatch(effEditIdle);
        }
    }

    HostWindow::Screenshot shot(const std::string& name)
    {
        idle(3);
        return window->screenshot(output(name));
    }

    void shiftClick(const CPoint& p)
    {
        robot->keyDown(PointerRobot::Shift);
        robot->click(p.h, p.v);
        robot->keyUp(PointerRobot::Shift);
    }

    void controlShiftClick(const CPoint& p)
    {
        robot->keyDown(PointerRobot::Control);
        robot->keyDown(PointerRobot::Shift);
        robot->click(p.h, p.v);
        robot->keyUp(PointerRobot::Shift);
        robot->keyUp(PointerRobot::Control);
    }

    // Automation records of one parameter, and whether the gestures around them bracket them.
    std::vector<float> automationOf(int32_t index) const
    {
        std::vector<float> values;
        for (const RecordedAutomation& a : host.automation())
            if (a.index == index)
                values.push_back(a.value);
        return values;
    }
    void expectOneGesture(int32_t index) const
    {
        int begins = 0;
        int ends = 0;
        for (const RecordedEdit& e : host.edits()) {
            if (e.index != index)
                continue;
            (e.gesture == EditGesture::Begin ? begins : ends) += 1;
        }
        EXPECT_EQ(begins, 1) << index;
        EXPECT_EQ(ends, 1) << index;
    }

    std::vector<uint8_t> programChunk()
    {
        void* data = nullptr;
        const intptr_t size = host.dispatch(effGetChunk, 1, 0, &data);
        if (size != kProgramBytes || data == nullptr)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    // The note numbers Ostin sends while it plays on its own clock for a while.
    std::set<int> notesPlayed(int blocks = 200)
    {
        host.clearRecords();
        for (int i = 0; i < blocks; ++i)
            host.process(512);
        std::set<int> notes;
        for (const RecordedMidiEvent& e : host.midiOut())
            if ((e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] != 0)
                notes.insert(e.bytes[1]);
        return notes;
    }

    static std::unique_ptr<XvfbServer> server;
    TempFolder config;
    std::unique_ptr<PointerRobot> robot;
    std::unique_ptr<HostWindow> window;
    TestHost host;
};

std::unique_ptr<XvfbServer> EditorScenario::server;

TEST_F(EditorScenario, DraggingTheVoiceSelectorShowsVoiceFour)
{
    // One step per five pixels up: four steps from voice 0.
    robot->drag(kVoiceSelector.h, kVoiceSelector.v, kVoiceSelector.h, kVoiceSelector.v - 20);
    EXPECT_TRUE(host.automation().empty()) << "the selector is no parameter";
    const HostWindow::Screenshot selected = shot("scenario-voice-4.png");
    EXPECT_TRUE(near(selected.at(kNeuronCentre[4].h, kNeuronCentre[4].v), kAccent)) << "neuron 4 selected";
    EXPECT_FALSE(near(selected.at(kNeuronCentre[0].h, kNeuronCentre[0].v), kAccent)) << "neuron 0 no more";
    EXPECT_TRUE(near(selected.at(108 + 38 * 4, 380), kWhite)) << "the mixer marker at column 4";

    // The voice panel now edits voice 4: its threshold display drives parameter 81.
    const float before = host.getParameter(kThresholdOf[4]);
    const int dy = before < 1.0f ? -5 : 6;
    robot->drag(kThresholdDisplay.h, kThresholdDisplay.v, kThresholdDisplay.h, kThresholdDisplay.v + dy);
    const std::vector<float> values = automationOf(kThresholdOf[4]);
    ASSERT_FALSE(values.empty());
    EXPECT_NE(values.back(), before);
    expectOneGesture(kThresholdOf[4]);
    EXPECT_TRUE(automationOf(kThresholdOf[0]).empty());
}

TEST_F(EditorScenario, DraggingNeuronTwoUpRaisesItsThreshold)
{
    host.setParameter(kThresholdOf[2], 0.0f);
    idle();
    host.clearRecords();
    // Up and out of the neuron: the drag goes on outside it and ends where it is released.
    robot->drag(kNeuronCentre[2].h, kNeuronCentre[2].v, kNeuronCentre[2].h, kNeuronCentre[2].v - 120);
    const std::vector<float> values = automationOf(kThresholdOf[2]);
    ASSERT_FALSE(values.empty());
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1]) << "up only raises";
    EXPECT_GT(host.getParameter(kThresholdOf[2]), 0.0f);
    expectOneGesture(kThresholdOf[2]);
    shot("scenario-neuron-2-raised.png");
}

TEST_F(EditorScenario, ShiftClickInConnectionModeConnectsZeroToThreeAndThreePlays)
{
    // Ostin on its own clock; voices 0 and 3 fire on every pulse, at different notes.
    host.setParameter(kClockMode, 1.0f);
    host.setParameter(kPlayStop, 1.0f);
    host.setParameter(kThresholdOf[0], 0.0f);
    host.setParameter(kThresholdOf[3], 0.0f);
    host.setParameter(kPitchOf0, 0.6f);
    host.setParameter(kPitchOf3, 0.3f);

    robot->click(kConnectSwitch.h, kConnectSwitch.v);
    robot->click(kClearAll.h, kClearAll.v);
    const HostWindow::Screenshot wiring = shot("scenario-connection-mode.png");
    const std::set<int> alone = notesPlayed();
    ASSERT_EQ(alone.size(), 1u) << "only neuron 0 hears the clock";

    robot->click(kNeuronCentre[0].h, kNeuronCentre[0].v);
    shiftClick(kNeuronCentre[3]);
    const std::vector<uint8_t> chunk = programChunk();
    ASSERT_EQ(chunk.size(), size_t(kProgramBytes));
    for (int to = 0; to < 7; ++to)
        EXPECT_EQ(chunk[size_t(kConnectionsOffset + to)] != 0, to == 3) << "0 -> " << to;
    const HostWindow::Screenshot connected = shot("scenario-connected-0-3.png");
    EXPECT_TRUE(near(connected.at(kNeuronCentre[3].h, kNeuronCentre[3].v - 18), kAccent, 40))
        << "neuron 3 outlined as a target";

    const std::set<int> together = notesPlayed();
    EXPECT_EQ(together.size(), 2u) << "neuron 3 now plays too";
    EXPECT_TRUE(together.count(*alone.begin()) == 1);

    // A second Shift-click takes the connection away again.
    shiftClick(kNeuronCentre[3]);
    EXPECT_EQ(programChunk()[size_t(kConnectionsOffset + 3)], 0);
    (void)wiring;
}

TEST_F(EditorScenario, DraggingTheTempoFirstDigitStepsByAHundred)
{
    float normalized = 100.0f / 220.0f;
    host.setParameter(kTempo, normalized);
    ASSERT_EQ(trimmed(host.parameterDisplay(kTempo)), "120");
    idle();
    shot("scenario-tempo-120.png");
    host.clearRecords();
    robot->drag(kTempoFirstDigit.h, kTempoFirstDigit.v, kTempoFirstDigit.h, kTempoFirstDigit.v - 5);
    EXPECT_EQ(trimmed(host.parameterDisplay(kTempo)), "220");
    expectOneGesture(kTempo);
    EXPECT_EQ(robot->position(), kTempoFirstDigit) << "the pointer comes back where it was pressed";
    shot("scenario-tempo-220.png");
}

TEST_F(EditorScenario, ControlShiftClickLearnsAControllerThatThenMovesTheLevel)
{
    controlShiftClick(kLevelSlider0);
    EXPECT_TRUE(automationOf(kLevelOf0).empty()) << "the learn click moves nothing";
    const HostWindow::Screenshot learning = shot("scenario-learning-level-0.png");
    EXPECT_TRUE(near(learning.at(113, 378), kWhite)) << "the learn outline around the slider";

    // The same controller twice completes the assignment.
    for (int i = 0; i < 2; ++i) {
        host.queueMidi(0, 0xb0, 20, 64);
        host.process(64);
    }
    idle();
    std::ifstream file(config.path() / "Brightmoor" / "Ostin MIDI Assignments.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("142 20"), std::string::npos) << "parameter 142 on controller 20: " << text.str();
    const HostWindow::Screenshot learned = shot("scenario-learned.png");
    EXPECT_FALSE(near(learned.at(113, 378), kWhite)) << "the outline is gone";

    for (const int value : {0, 127}) {
        host.queueMidi(0, 0xb0, 20, uint8_t(value));
        host.process(64);
        EXPECT_FLOAT_EQ(host.getParameter(kLevelOf0), value / 127.0f);
    }
}

TEST_F(EditorScenario, RoughInputLeavesEveryValueInRangeAndTheEditorUsable)
{
    // A drag released far outside the window still ends its gesture.
    robot->drag(kLevelSlider0.h, kLevelSlider0.v, 440, 424);
    robot->moveTo(kLevelSlider0.h, kLevelSlider0.v);
    robot->press();
    robot->moveTo(kWidth + 200, kHeight + 150);
    robot->moveTo(-1, -1);
    robot->release();
    // A storm of wheel notches over a slider, both ways.
    robot->moveTo(kLevelSlider0.h, kLevelSlider0.v);
    robot->wheel(60);
    robot->wheel(-90);
    for (const RecordedAutomation& a : host.automation()) {
        EXPECT_GE(a.value, 0.0f) << a.index;
        EXPECT_LE(a.value, 1.0f) << a.index;
    }
    int open = 0;
    for (const RecordedEdit& e : host.edits())
        open += e.gesture == EditGesture::Begin ? 1 : -1;
    EXPECT_EQ(open, 0) << "every gesture ended";

    // Closing in the middle of a drag, then releasing: the pointer is given back.
    robot->moveTo(kTempoFirstDigit.h, kTempoFirstDigit.v);
    robot->press();
    robot->moveTo(kTempoFirstDigit.h, kTempoFirstDigit.v - 3);
    host.dispatch(effEditClose);
    robot->release();
    host.dispatch(effEditClose);  // twice is harmless
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window->parent())), 1);
    idle();
    host.clearRecords();
    robot->click(110, 340);  // voice 0's mute still answers
    EXPECT_FALSE(automationOf(143).empty());
    shot("scenario-after-rough-input.png");
}

}  // namespace
