// The editor on an offscreen frame: its window, its controls at their places, the parameter
// traffic a click sends to the host, and what the controls show of parameter changes.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>

#include "params/ParameterLayout.h"
#include "params/ParameterTags.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/cairo/COffscreenContext.h"
#include "tests/editor/EditorHarness.h"

namespace {

using H = EditorHarness;

// Checks the editor through a harness on an offscreen frame, comparing recorded host calls and
// control values with expected ones. The fixture opens the editor before each test, and controls
// are looked up by tag when needed because closing the editor removes them. Traffic is tested both
// ways: clicks on parameter controls must reach the host as begin, automate and end, while values
// set on the editor or the effect must show on the controls. The first test makes its own harness
// because it needs an editor that was never opened.
class OstinEditorTest : public ::testing::Test {
protected:
    void SetUp() override { harness.openOffscreen(); }
    // Null when no view carries the tag, as after close(), or when the view is not a CControl.
    // Look the control up again after a reopen instead of keeping the pointer.
    CControl* control(int32_t tag) { return dynamic_cast<CControl*>(harness.editor().getViewByTag(tag)); }
    EditorHarness harness;
};

// A host asks for the size before it creates the window, so getRect() has to answer while there is
// no frame yet.
TEST(OstinEditorWindow, RectangleIsTheBackgroundSizeBeforeAnyOpen)
{
    EditorHarness harness;
    ERect* rect = nullptr;
    ASSERT_TRUE(harness.editor().getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, 451);
    EXPECT_EQ(rect->bottom, 425);
    EXPECT_EQ(harness.editor().getFrame(), nullptr);
    EXPECT_EQ(harness.editor().getKnobMode(), kLinearMode);
}

// Mixer columns are 38 pixels apart: voice 0 has its mute button at x 107, so voice 4 has it at
// 107 + 4 * 38 = 259. The click positions in the other tests follow from the same grid. The master
// and FX levels share one rectangle, and only the visible flag tells which page is showing.
TEST_F(OstinEditorTest, ControlsSitAtTheirLayoutPlacesInsideTheWindow)
{
    struct {
        int32_t tag;
        CRect rect;
        bool visible;
    } const expected[] = {
        {ostin::kTagMixerPicture, CRect(69, 293, 438, 414), true},
        {ostin::kTagDelayPicture, CRect(69, 293, 438, 414), false},
        {ostin::kClockRate, CRect(123, 74, 139, 103), true},
        {ostin::kTagConnectMode, CRect(188, 114, 208, 132), true},
        {ostin::kTagClearAll, CRect(171, 257, 213, 267), false},
        {ostin::kTagConnectHint, CRect(17, 246, 86, 268), false},
        {ostin::mixerParameter(4, ostin::kMixerMute), CRect(259, 336, 274, 345), true},
        {ostin::kTagSoloFirst + 4, CRect(276, 336, 291, 345), true},
        {ostin::mixerParameter(6, ostin::kMixerLevel), CRect(341, 349, 361, 407), true},
        {ostin::kMasterLevel, CRect(400, 349, 420, 407), true},
        {ostin::kFxLevel, CRect(400, 349, 420, 407), false},
        {ostin::kTagAbout, CRect(0, 0, 451, 45), true},
        // The program's own controls.
        {ostin::voiceParameter(0, ostin::kVoiceThreshold), CRect(91, 166, 137, 212), true},
        {ostin::voiceParameter(4, ostin::kVoiceThreshold), CRect(91, 222, 137, 268), true},
        {ostin::voiceParameter(6, ostin::kVoiceThreshold), CRect(43, 138, 89, 184), true},
        {ostin::kTempo, CRect(17, 76, 97, 107), true},
        {ostin::kTagVoiceSelector, CRect(248, 76, 265, 107), true},
        {ostin::voiceSlotTag(ostin::kVoiceThreshold), CRect(286, 76, 303, 107), true},
        {ostin::voiceSlotTag(ostin::kVoicePitch), CRect(318, 76, 378, 107), true},
        {ostin::voiceSlotTag(ostin::kVoiceAmReceive), CRect(348, 249, 428, 258), true},
        {ostin::voiceSlotTag(ostin::kVoiceAmpDecayTime), CRect(235, 109, 335, 168), true},
        {ostin::voiceSlotTag(ostin::kVoicePitchAmount), CRect(336, 109, 436, 168), true},
        {ostin::voiceSlotTag(ostin::kVoiceTimbreY), CRect(338, 170, 437, 219), true},
        {ostin::kLeftDelayTime, CRect(75, 320, 145, 351), false},
        {ostin::kFilterWidth, CRect(300, 389, 380, 398), false},
        {ostin::kTagFilterWidth, CRect(174, 297, 292, 413), false},
        {ostin::mixerParameter(4, ostin::kMixerPanning), CRect(259, 325, 291, 334), true},
        {ostin::mixerParameter(0, ostin::kMixerFxSend), CRect(107, 314, 139, 323), true},
    };
    for (const auto& e : expected) {
        CControl* c = control(e.tag);
        ASSERT_NE(c, nullptr) << e.tag;
        EXPECT_EQ(c->getViewSize(), e.rect) << e.tag;
        EXPECT_EQ(c->isVisible(), e.visible) << e.tag;
    }
    const CRect window(0, 0, 451, 425);
    // Walks the frame's own views rather than the table, so a control without an entry above must
    // fit the window too.
    for (int32_t i = 0; i < harness.frame()->getNbViews(); ++i)
        EXPECT_TRUE(window.rectInside(harness.frame()->getView(i)->getViewSize())) << i;
    EXPECT_EQ(control(ostin::kTagConnectMode)->getValue(), 1.0f) << "play state after opening";
}

TEST_F(OstinEditorTest, MuteClickIsOneAutomatedGesture)
{
    const int32_t mute = ostin::mixerParameter(0, ostin::kMixerMute);  // 143 at (107, 336)
    harness.click(110, 340);
    // The whole list is compared, so an extra, missing or reordered call fails. Begin and end
    // bracket the value so that the host can take it as one edit.
    EXPECT_EQ(harness.calls, (std::vector<HostCall>{H::begin(mute), H::automate(mute, 1.0f), H::end(mute)}));
    EXPECT_EQ(harness.effect().getParameter(mute), 1.0f);
}

// Both buttons write the same parameter, 1 for play and 0 for stop. Each click also includes a
// release; if that acted too, more than these six calls would be recorded.
TEST_F(OstinEditorTest, PlayAndStopActOnThePressOnly)
{
    harness.click(195, 80);  // play
    harness.click(170, 85);  // stop
    const int32_t playStop = ostin::kPlayStop;
    EXPECT_EQ(harness.calls, (std::vector<HostCall>{H::begin(playStop), H::automate(playStop, 1.0f), H::end(playStop),
                                                    H::begin(playStop), H::automate(playStop, 0.0f), H::end(playStop)}));
}

TEST_F(OstinEditorTest, SoloButtonsMapToTheSoloParameter)
{
    harness.click(205, 340);  // voice 2
    ASSERT_FALSE(harness.calls.empty());
    // Entry 0 is the begin call, so the value is in entry 1. Solo is stored as (voice + 1) / 7,
    // which makes voice 2 3/7 and leaves 0 for no solo.
    EXPECT_EQ(harness.calls[1], H::automate(ostin::kSoloChannel, 3.0f / 7.0f));

    harness.editor().setParameter(ostin::kSoloChannel, 3.0f / 7.0f);
    // A single parameter drives all the solo buttons, so lighting one must leave the others dark.
    for (int v = 0; v < ostin::kVoiceCount; ++v)
        EXPECT_EQ(control(ostin::kTagSoloFirst + v)->getValue(), v == 2 ? 1.0f : 0.0f) << v;
    harness.editor().setParameter(ostin::kSoloChannel, 0.0f);
    for (int v = 0; v < ostin::kVoiceCount; ++v)
        EXPECT_EQ(control(ostin::kTagSoloFirst + v)->getValue(), 0.0f) << v;
    // Neither value converts to a valid integer, so both test the way from parameter value to
    // voice number. No expectation follows: the calls only have to return.
    harness.editor().setParameter(ostin::kSoloChannel, std::numeric_limits<float>::quiet_NaN());
    harness.editor().setParameter(ostin::kSoloChannel, 1e30f);
}

// The switch point lies above 0.5: exactly 0.5 still shows stop, and 0.51 shows play.
TEST_F(OstinEditorTest, PlayStopShowsOnTheTwoButtons)
{
    struct {
        float value;
        float play;
        float stop;
    } const cases[] = {{0.5f, 0.0f, 1.0f}, {0.51f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        harness.editor().setParameter(ostin::kPlayStop, c.value);
        EXPECT_EQ(control(ostin::kTagPlay)->getValue(), c.play) << c.value;
        EXPECT_EQ(control(ostin::kTagStop)->getValue(), c.stop) << c.value;
    }
}

TEST_F(OstinEditorTest, PageSwitchShowsTheDelayPageAndSurvivesReopening)
{
    harness.click(30, 320);
    EXPECT_EQ(harness.editor().getPage(), 1);
    EXPECT_TRUE(control(ostin::kFxMute)->isVisible());
    EXPECT_FALSE(control(ostin::kMasterLevel)->isVisible());
    EXPECT_TRUE(harness.calls.empty()) << "the page is no parameter";

    // Closing drops the frame and its controls, while the page number stays with the editor
    // object. The reopened editor must therefore apply it to both the visible controls and the
    // page control.
    harness.editor().close();
    EXPECT_EQ(harness.editor().getFrame(), nullptr);
    EXPECT_EQ(control(ostin::kFxMute), nullptr);
    harness.editor().open(nullptr);
    EXPECT_EQ(harness.editor().getPage(), 1);
    EXPECT_TRUE(control(ostin::kFxMute)->isVisible());
    EXPECT_EQ(control(ostin::kTagPage)->getValue(), 1.0f);
}

TEST_F(OstinEditorTest, ParameterChangesMoveTheirControls)
{
    const int32_t level = ostin::mixerParameter(3, ostin::kMixerLevel);
    // Set on the effect, not the editor, so the value has to travel on from there to the control.
    harness.effect().setParameter(level, 0.25f);
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.25f);
    // Valid indices run from 0 to 182, so 183 and -1 lie just outside either end and must be
    // ignored.
    harness.editor().setParameter(183, 1.0f);
    harness.editor().setParameter(-1, 1.0f);
    harness.editor().close();
    harness.editor().setParameter(level, 0.75f);  // closed: nothing to move, nothing breaks
    harness.editor().open(nullptr);
    // The 0.75 went to the editor alone, so the effect still holds 0.25 and the fresh control
    // starts from that.
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.25f) << "the open shows the engine's value";
}

TEST_F(OstinEditorTest, AboutBoxSendsNothingToTheHost)
{
    // The first click lands in the about area, which covers y 0 to 45; the second lands below it.
    // Neither may produce a host call.
    harness.click(200, 20);
    harness.click(200, 200);
    EXPECT_TRUE(harness.calls.empty());
}

TEST_F(OstinEditorTest, ModifierClicksStillReachTheControls)
{
    // The minimal editor consumes no modifier click: Control-click resets a level slider.
    const int32_t level = ostin::mixerParameter(0, ostin::kMixerLevel);
    // Starting at 0.9 makes a reset to 0.5 visible. The records are cleared afterwards so that
    // only the click's own calls are compared.
    harness.effect().setParameter(level, 0.9f);
    harness.calls.clear();
    harness.click(120, 380, kLButton | kControl);
    EXPECT_EQ(harness.calls, (std::vector<HostCall>{H::begin(level), H::automate(level, 0.5f), H::end(level)}));
}

TEST_F(OstinEditorTest, DrawnEditorShowsTheBackgroundAndSavesAScreenshot)
{
    COffscreenContext image(451, 425);
    harness.frame()->draw(&image);
    ASSERT_TRUE(image.savePng((std::string(OSTIN_TEST_OUTPUT_DIR) + "/editor-offscreen.png").c_str()));

    CBitmap background(10000);
    // The screenshot is already saved at this point, so a skipped comparison still leaves the
    // picture to look at.
    if (!background.isLoaded())
        GTEST_SKIP() << "no background picture yet";
    COffscreenContext reference(451, 425);
    background.draw(&reference, CRect(0, 0, 451, 425));
    // Points no control covers: the logo strip's right end, the voice panel, the window's corner.
    for (const CPoint p : {CPoint(440, 50), CPoint(300, 242), CPoint(450, 424), CPoint(5, 290)})
        EXPECT_EQ(image.getPixel(p.h, p.v), reference.getPixel(p.h, p.v)) << p.h << "," << p.v;
    // Samples every fifth pixel, 91 columns by 85 rows. Matching bare points alone would also pass
    // if no control were drawn, so some samples must differ from the plain background.
    int differing = 0;
    for (int y = 0; y < 425; y += 5)
        for (int x = 0; x < 451; x += 5)
            differing += image.getPixel(x, y) != reference.getPixel(x, y);
    EXPECT_GT(differing, 50) << "the controls show over the background";
}

TEST_F(OstinEditorTest, ParameterChangesFromAnotherThreadWhileTheEditorOpensAndCloses)
{
    std::atomic<bool> stop{false};
    // Changes levels of all seven voices while the main thread destroys and rebuilds the controls
    // they belong to. There is no value to compare; the test passes by finishing.
    std::thread automation([&] {
        for (int i = 0; !stop.load(); ++i)
            harness.effect().setParameter(ostin::mixerParameter(i % 7, ostin::kMixerLevel), float(i % 100) / 100.0f);
    });
    for (int i = 0; i < 20; ++i) {
        harness.editor().close();
        harness.editor().open(nullptr);
        harness.editor().idle();
    }
    // The flag must be set before join(), or the thread would loop forever and join() would never
    // return.
    stop = true;
    automation.join();
}

}  // namespace
