// A musician at the built plug-in's editor: real pointer and key input in a real X11 window
// under Xvfb, judged by what reaches the host (automation with its gestures, the program chunk,
// the MIDI Ostin plays, the learned controllers' file) and by the pixels on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/CColor.h"
#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"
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
constexpr CPoint kPageSwitch{35, 340};
constexpr CPoint kAboutStrip{300, 20};
constexpr CRect kAboutPicture{0, 50, 451, 279};
constexpr CRect kFilterField{174, 297, 292, 413};
constexpr CPoint kPanSlider0{123, 329};
// Voice 0's parameters the panel edits.
constexpr int32_t kAmpAttackOf0 = 2;
constexpr int32_t kAmpDecayOf0 = 4;
constexpr int32_t kFmFrequencyOf0 = 11;
constexpr int32_t kFmAmountOf0 = 12;
constexpr int32_t kPanOf0 = 141;
constexpr int32_t kFxSendOf0 = 140;
constexpr int32_t kFeedback = 174;
constexpr int32_t kFilterFrequency = 175;
constexpr int32_t kFilterWidth = 176;
constexpr int32_t kFxLevel = 177;
constexpr int32_t kFxMute = 178;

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

// How many points of a 7-pixel grid over area differ between two screenshots.
int differingSamples(const HostWindow::Screenshot& a, const HostWindow::Screenshot& b, const CRect& area)
{
    int differing = 0;
    for (int32_t y = area.top; y < area.bottom; y += 7)
        for (int32_t x = area.left; x < area.right; x += 7)
            differing += !near(a.at(x, y), b.at(x, y), 4);
    return differing;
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

    // Idles until the window stops changing (the neurons' flashes of a fresh window fade out
    // in about 400 ms, longer on a loaded machine), at least half a second, at most five.
    void settle()
    {
        const auto start = std::chrono::steady_clock::now();
        HostWindow::Screenshot last = window->screenshot();
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            while (std::chrono::steady_clock::now() < until) {
                idle();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            HostWindow::Screenshot now = window->screenshot();
            const auto waited = std::chrono::steady_clock::now() - start;
            const bool still = now.pixels == last.pixels;
            if ((still && waited >= std::chrono::milliseconds(500)) || waited >= std::chrono::seconds(5))
                return;
            last = std::move(now);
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
        std::vector<uint8_t> bytes = host.chunk(true);
        return bytes.size() == size_t(kProgramBytes) ? bytes : std::vector<uint8_t>();
    }

    // How long voice 0 rings after one key (MIDI note 60), in samples until its own output
    // stays 40 dB below its peak; the network is stopped so only the key plays.
    int ringLength()
    {
        const std::vector<float> signal = outputOfAHit(2);
        float peak = 0.0f;
        for (const float x : signal)
            peak = std::max(peak, std::fabs(x));
        int last = 0;
        for (size_t i = 0; i < signal.size(); ++i)
            if (std::fabs(signal[i]) > peak * 0.01f)
                last = int(i);
        return last;
    }

    // One output of one hit of voice 0, rendered from a fresh start with the network stopped.
    std::vector<float> outputOfAHit(int channel)
    {
        host.setParameter(kPlayStop, 0.0f);
        host.suspend();
        host.resume();
        host.queueMidi(0, 0x90, 60, 127);
        std::vector<float> signal;
        for (int i = 0; i < 200; ++i) {
            host.process(512);
            signal.insert(signal.end(), host.output(channel), host.output(channel) + 512);
        }
        return signal;
    }

    // How often the FX return of one hit of voice 0 (the mix with the FX less the mix without)
    // crosses zero: the pitch of what the delay's band filter lets through.
    int echoCrossings()
    {
        host.setParameter(kFxSendOf0, 1.0f);
        host.setParameter(kFxLevel, 1.0f);
        host.setParameter(kFxMute, 1.0f);
        const std::vector<float> dry = outputOfAHit(0);
        host.setParameter(kFxMute, 0.0f);
        const std::vector<float> wet = outputOfAHit(0);
        int crossings = 0;
        bool above = false;
        for (size_t i = 0; i < wet.size(); ++i) {
            const bool now = wet[i] - dry[i] > 0.0f;
            crossings += now != above;
            above = now;
        }
        return crossings;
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

TEST_F(EditorScenario, DraggingTheFmPadHandleSidewaysMovesTheFrequencyOnly)
{
    host.setParameter(kFmFrequencyOf0, 0.5f);
    host.setParameter(kFmAmountOf0, 0.5f);
    idle();
    host.clearRecords();
    // The ring handle of a 99 x 49 pad: 9 pixels wide, 90 x 40 of travel, at (0.5, 0.5).
    robot->drag(236 + 45 + 4, 170 + 20 + 4, 236 + 45 + 4 + 27, 170 + 20 + 4);
    const std::vector<float> frequency = automationOf(kFmFrequencyOf0);
    ASSERT_FALSE(frequency.empty());
    EXPECT_NEAR(frequency.back(), 0.8f, 0.02f);
    EXPECT_TRUE(automationOf(kFmAmountOf0).empty()) << "a sideways drag leaves the amount";
    expectOneGesture(kFmFrequencyOf0);
    shot("scenario-fm-pad.png");
}

TEST_F(EditorScenario, DraggingTheAmplitudeDecayHandleMakesTheHitRingLonger)
{
    host.setParameter(kAmpAttackOf0, 0.0f);
    host.setParameter(kAmpDecayOf0, 0.3f);
    idle();
    shot("scenario-decay-before.png");
    const int before = ringLength();
    host.clearRecords();
    // The decay end sits on the bottom line right of the peak: with the attack at 0 its area
    // runs from x 239 to 335 (90 pixels of travel for a 6-pixel handle).
    const int32_t x = 239 + 27 + 3;
    robot->drag(x, 163, x + 45, 163);
    const std::vector<float> decay = automationOf(kAmpDecayOf0);
    ASSERT_FALSE(decay.empty());
    EXPECT_GT(decay.back(), 0.7f);
    expectOneGesture(kAmpDecayOf0);
    shot("scenario-decay-after.png");
    EXPECT_GT(ringLength(), before * 3 / 2) << "the hit rings clearly longer";
}

TEST_F(EditorScenario, TheFilterDisplaySetsFrequencyFeedbackAndWithControlTheWidth)
{
    robot->click(kPageSwitch.h, kPageSwitch.v);
    shot("scenario-delay-page.png");
    host.clearRecords();
    const int32_t cx = (kFilterField.left + kFilterField.right) / 2;
    const int32_t cy = (kFilterField.top + kFilterField.bottom) / 2;
    robot->drag(cx, cy, cx + 30, cy - 20);
    ASSERT_FALSE(automationOf(kFilterFrequency).empty());
    ASSERT_FALSE(automationOf(kFeedback).empty());
    EXPECT_TRUE(automationOf(kFilterWidth).empty());
    EXPECT_GT(host.getParameter(kFilterFrequency), 0.6f);
    EXPECT_GT(host.getParameter(kFeedback), 0.6f);
    // The pointer comes back shifted as the handle moved: by the frequency sideways, and at
    // the pressed height, since the handle's height follows the width, not the feedback.
    const CPoint back = robot->position();
    EXPECT_NEAR(back.h, cx + 30, 2);
    EXPECT_EQ(back.v, cy);

    // Sideways alone moves the band, and the echoes follow it down.
    const int highBand = echoCrossings();
    robot->drag(cx + 30, cy, cx - 30, cy);
    EXPECT_LT(host.getParameter(kFilterFrequency), 0.4f);
    EXPECT_LT(echoCrossings(), highBand / 2) << "the echoes pass a lower band";

    host.clearRecords();
    robot->keyDown(PointerRobot::Control);
    robot->drag(cx + 30, cy + 40, cx + 30, cy - 40);
    robot->keyUp(PointerRobot::Control);
    EXPECT_FALSE(automationOf(kFilterWidth).empty()) << "with Control the vertical drag sets the width";
    EXPECT_TRUE(automationOf(kFeedback).empty());
    shot("scenario-filter-moved.png");
}

TEST_F(EditorScenario, TheWheelStepsAPanSliderByATenth)
{
    host.setParameter(kPanOf0, 0.5f);
    idle();
    host.clearRecords();
    robot->moveTo(kPanSlider0.h, kPanSlider0.v);
    robot->wheel(3);
    const std::vector<float> pan = automationOf(kPanOf0);
    ASSERT_EQ(pan.size(), 3u);
    EXPECT_NEAR(pan.back(), 0.8f, 1e-5f);
    robot->wheel(-10);
    EXPECT_EQ(host.getParameter(kPanOf0), 0.0f) << "clamped at the left end";
}

TEST_F(EditorScenario, TheTopStripOpensTheAboutPictureAndAClickClosesIt)
{
    settle();
    const HostWindow::Screenshot closedShot = shot("scenario-before-about.png");
    robot->click(kAboutStrip.h, kAboutStrip.v);
    const HostWindow::Screenshot open = shot("scenario-about.png");
    EXPECT_GT(differingSamples(open, closedShot, kAboutPicture), 500) << "the picture covers the panel";
    robot->click(200, 150);
    settle();
    const HostWindow::Screenshot again = shot("scenario-about-closed.png");
    EXPECT_LT(differingSamples(again, closedShot, kAboutPicture), 20) << "the panel shows again";
    EXPECT_TRUE(host.automation().empty()) << "the about picture changes no parameter";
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
