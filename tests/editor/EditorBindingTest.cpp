// The editor as the switchboard between controls and plug-in, on an offscreen frame: tags to
// parameters and back, the voice panel, solo and transport buttons, connection mode, MIDI
// learn clicks, the highlight frame and the hand-over of values from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "controls/CBMNeuron.h"
#include "editor/OstinHighlightFrame.h"
#include "params/ParameterLayout.h"
#include "params/ParameterTags.h"
#include "platform/gui/CControl.h"
#include "platform/gui/cairo/COffscreenContext.h"
#include "tests/editor/EditorHarness.h"

using namespace ostin;

namespace {

// Indexed by voice number, in panel pixels. The presses below rely on each point lying inside its
// neuron.
constexpr CPoint kNeuronCentre[kVoiceCount] = {{113, 190}, {113, 134}, {161, 162}, {161, 218},
                                               {113, 246}, {65, 218},  {65, 162}};
constexpr CPoint kConnectSwitch{198, 123};
constexpr CColor kWhite{255, 255, 255, 255};

class EditorBinding : public ::testing::Test {
protected:
    // Each test gets its own harness and a freshly opened editor. The helpers below look views up
    // anew on every call, so a test may close and reopen the editor without keeping a stale
    // pointer.
    void SetUp() override { harness.openOffscreen(); }

    OstinEditor& editor() { return harness.editor(); }
    OstinHighlightFrame& frame() { return *static_cast<OstinHighlightFrame*>(harness.frame()); }
    // Yields null where the tag has no view, or a view that is not a CControl.
    CControl* control(int32_t tag) { return dynamic_cast<CControl*>(editor().getViewByTag(tag)); }
    CBMNeuron* neuron(int voice) { return editor().getNeuron(voice); }
    // Takes the route a control uses to report its change. The value is the plain voice number,
    // not a 0..1 fraction.
    void selectVoice(int voice) { editor().tagValueChanged(kTagVoiceSelector, float(voice)); }
    // The switch reads 1 for play, so 0 is the value that enters the mode.
    void enterConnectionMode() { editor().tagValueChanged(kTagConnectMode, 0.0f); }
    void press(const CPoint& p, int32_t buttons)
    {
        frame().onMouseDown(p, buttons);
        frame().onMouseUp(p, buttons);
    }
    // Every call redraws into the one image and returns a reference to it, so an earlier result
    // shows the new picture too. The flush completes pending drawing before pixels are read.
    COffscreenContext& drawn()
    {
        frame().draw(&image);
        image.flush();
        return image;
    }

    EditorHarness harness;
    COffscreenContext image{451, 425};
};

TEST_F(EditorBinding, CloseAndReopenKeepPageAndVoiceAndLeaveConnectionMode)
{
    // Page, voice and mode all leave their starting values first, so the checks after reopening
    // can tell kept state from reset state.
    editor().tagValueChanged(kTagPage, 1.0f);
    selectVoice(5);
    enterConnectionMode();
    ASSERT_TRUE(editor().isConnectMode());
    editor().close();
    editor().open(nullptr);
    // Page and voice must survive in the editor object itself, while the mode must fall back to
    // play along with the controls that belong to it.
    EXPECT_EQ(editor().getPage(), 1);
    EXPECT_EQ(editor().getCurrentVoice(), 5);
    EXPECT_FALSE(editor().isConnectMode());
    EXPECT_FALSE(neuron(2)->connectMode);
    EXPECT_FALSE(control(kTagClearAll)->isVisible());
    EXPECT_FALSE(control(kTagConnectHint)->isVisible());
    EXPECT_EQ(control(kTagConnectMode)->getValue(), 1.0f) << "the switch shows play";
    EXPECT_TRUE(neuron(5)->selected);
    EXPECT_EQ(control(kTagVoiceSelector)->getValue(), 5.0f);
}

TEST_F(EditorBinding, AnotherVoicesChangeShowsOnlyOnceThatVoiceIsSelected)
{
    // A slot tag names a control of the voice panel, whichever voice is selected; voiceParameter()
    // names one voice's own parameter.
    const int32_t fmSend = voiceSlotTag(kVoiceFmSend);
    const float shown = control(fmSend)->getValue();
    // Picks a value at least 0.25 away from the shown one, so the two cannot match by chance: 0.6
    // gives 0.25, and 0.5 gives 0.75.
    const float other = shown > 0.5f ? 0.25f : 0.75f;
    harness.effect().setParameter(voiceParameter(3, kVoiceFmSend), other);
    EXPECT_EQ(control(fmSend)->getValue(), shown) << "voice 0 is shown";
    selectVoice(3);
    EXPECT_FLOAT_EQ(control(fmSend)->getValue(), other);
    EXPECT_TRUE(neuron(3)->selected);
    EXPECT_FALSE(neuron(0)->selected);
}

TEST_F(EditorBinding, SoloValuesLightAtMostTheirOwnButton)
{
    // A value of k/7 lights tag 212 + k, so 3/7 lights 215 and 1 lights 219. Zero and values
    // outside 0..1 light none. The cases share one editor, so each must also put out the button
    // lit before it: -0.5 follows 1 and has to darken 219.
    const struct {
        float value;
        int32_t lit;  // -1: none
    } cases[] = {{0.0f, -1}, {3.0f / 7.0f, 215}, {1.0f / 7.0f, 213}, {1.0f, 219}, {-0.5f, -1}, {2.0f, -1}};
    for (const auto& c : cases) {
        editor().setParameter(kSoloChannel, c.value);
        for (int32_t tag = kTagSoloFirst; tag <= kTagSoloLast; ++tag)
            EXPECT_EQ(control(tag)->getValue(), tag == c.lit ? 1.0f : 0.0f) << c.value << " tag " << tag;
    }
}

TEST_F(EditorBinding, PlayStopLightsOneOfTheTwoButtons)
{
    // The switch-over lies just above one half: 0.5 itself still counts as stop.
    const struct {
        float value;
        float play;
        float stop;
    } cases[] = {{0.5f, 0.0f, 1.0f}, {0.51f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        editor().setParameter(kPlayStop, c.value);
        EXPECT_EQ(control(kTagPlay)->getValue(), c.play) << c.value;
        EXPECT_EQ(control(kTagStop)->getValue(), c.stop) << c.value;
    }
}

TEST_F(EditorBinding, KickButtonsActOnTheirNotifications)
{
    // Play and stop act on the press (1) only; the release (0) changes nothing.
    harness.calls.clear();
    editor().tagValueChanged(kTagPlay, 0.0f);
    editor().tagValueChanged(kTagStop, 0.0f);
    EXPECT_TRUE(harness.calls.empty());
    editor().tagValueChanged(kTagPlay, 1.0f);
    // Compares the whole record, so a begin or end gesture around the automation would fail the
    // test as well.
    EXPECT_EQ(harness.calls, (std::vector<HostCall>{EditorHarness::automate(kPlayStop, 1.0f)}));

    // Paste runs on both notifications: a click pastes twice.
    editor().tagValueChanged(kTagCopy, 1.0f);
    // Drops whatever the copy recorded, so that the count below belongs to the paste alone.
    harness.calls.clear();
    editor().tagValueChanged(kTagPaste, 1.0f);
    const size_t once = harness.calls.size();
    // Without this a paste that recorded nothing would pass the doubling check, as 0 equals 2 * 0.
    ASSERT_GT(once, 0u);
    harness.calls.clear();
    editor().tagValueChanged(kTagPaste, 1.0f);
    editor().tagValueChanged(kTagPaste, 0.0f);
    EXPECT_EQ(harness.calls.size(), 2 * once);
}

TEST_F(EditorBinding, ControlShiftClicksLearnTheirParameterOrAreConsumed)
{
    selectVoice(2);
    const struct {
        CPoint where;
        int32_t extra;      // Alt or nothing
        int32_t outlined;   // tag of the outlined control; -1: none
    } cases[] = {
        {{413, 98}, 0, -1},                                 // MIDI only: consumed, nothing learned
        {{98, 70}, 0, -1},                                  // clock mode
        {{198, 123}, 0, -1},                                // connection-mode switch
        {{123, 378}, 0, mixerParameter(0, kMixerLevel)},    // a parameter control learns itself
        {{380, 140}, kAlt, voiceSlotTag(kVoicePitchAmount)},  // pitch envelope with Alt: Pitch Amount
        {{285, 195}, 0, voiceSlotTag(kVoiceFmFrequency)},   // the FM pad
    };
    for (const auto& c : cases) {
        // Removes any outline left over, so a case expecting none cannot see an older one.
        frame().setHighlight(0, false);
        harness.calls.clear();
        press(c.where, kLButton | kControl | kShift | c.extra);
        EXPECT_TRUE(harness.calls.empty()) << "a learn click edits nothing: " << c.where.h << "," << c.where.v;
        CView* outlined = frame().getHighlightedView();
        // The qualified name picks the CHighlightFrame lookup, whatever lookup the frame's own
        // class defines.
        if (c.outlined < 0)
            EXPECT_EQ(outlined, nullptr) << c.where.h << "," << c.where.v;
        else
            EXPECT_EQ(outlined, frame().CHighlightFrame::getViewByTag(c.outlined)) << c.where.h << "," << c.where.v;
        // The same click again disarms, so each case starts afresh.
        if (c.outlined >= 0)
            press(c.where, kLButton | kControl | kShift | c.extra);
    }
}

TEST_F(EditorBinding, ShiftClicksInConnectionModeToggleOtherNeuronsOnly)
{
    // Toggling depends on the state before it, so the test starts from no connections; otherwise
    // the first click could remove 0 to 3 instead of making it.
    harness.effect().clearConnections(true);
    enterConnectionMode();
    selectVoice(0);
    // Entering the mode and selecting a voice may leave records, and the check below wants those
    // of the click alone.
    harness.calls.clear();
    press(kNeuronCentre[3], kLButton | kShift);
    EXPECT_TRUE(harness.effect().isConnected(0, 3));
    EXPECT_TRUE(neuron(3)->targeted);
    EXPECT_TRUE(harness.calls.empty()) << "a consumed click is no edit";
    press(kNeuronCentre[3], kLButton | kShift);
    EXPECT_FALSE(harness.effect().isConnected(0, 3));
    EXPECT_FALSE(neuron(3)->targeted);

    // The own neuron is not consumed: the knob takes the press as a gesture.
    press(kNeuronCentre[0], kLButton | kShift);
    EXPECT_FALSE(harness.effect().isConnected(0, 0));
    EXPECT_FALSE(harness.calls.empty());

    // Outside connection mode Shift-clicks connect nothing.
    editor().tagValueChanged(kTagConnectMode, 1.0f);
    press(kNeuronCentre[4], kLButton | kShift);
    EXPECT_FALSE(harness.effect().isConnected(0, 4));
}

TEST_F(EditorBinding, ClearAllForgetsEveryConnectionAndMark)
{
    // Voice 0 is the selected one in a fresh editor. Its connection to 2 marks neuron 2 as
    // targeted, and the one from 5 marks neuron 5 as feeding it, so both kinds of mark are present
    // before the clearing.
    harness.effect().clearConnections(true);
    harness.effect().toggleConnection(0, 2);
    harness.effect().toggleConnection(5, 0);
    // The connections were toggled on the plug-in, not by clicks in the editor, so the page is
    // refreshed by hand before its marks are read.
    editor().refreshVoicePage();
    EXPECT_TRUE(neuron(2)->targeted);
    EXPECT_TRUE(neuron(5)->feedsSelected);
    editor().tagValueChanged(kTagClearAll, 1.0f);
    EXPECT_FALSE(harness.effect().isConnected(0, 2));
    EXPECT_FALSE(harness.effect().isConnected(5, 0));
    for (int v = 0; v < kVoiceCount; ++v) {
        EXPECT_FALSE(neuron(v)->targeted) << v;
        EXPECT_FALSE(neuron(v)->feedsSelected) << v;
    }
}

TEST_F(EditorBinding, ParametersOutOfRangeOrWhileClosedMoveNothing)
{
    const int32_t level = mixerParameter(2, kMixerLevel);
    harness.effect().setParameter(level, 0.3f);
    // These indices go straight to the editor, without passing the plug-in. Tag 183 has no
    // control, and the others probe further beyond both ends.
    for (const int32_t index : {183, 184, 1000, -1})
        editor().setParameter(index, 1.0f);
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.3f);
    editor().close();
    // Only the editor is told 0.9; the plug-in still holds 0.3, which is what the reopened
    // controls must show. The other calls must likewise leave no trace, such as an outline, for
    // the next opening.
    editor().setParameter(level, 0.9f);
    editor().flashNeuron(2);
    editor().highlightParameter(level, true);
    editor().idle();
    editor().open(nullptr);
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.3f);
    EXPECT_EQ(frame().getHighlightedView(), nullptr);
}

TEST_F(EditorBinding, AProgramChangeShowsVoiceZero)
{
    // Moves off voice 0 first, or the return to it would prove nothing.
    selectVoice(4);
    harness.effect().setProgram(3);
    EXPECT_EQ(editor().getCurrentVoice(), 0);
    EXPECT_TRUE(neuron(0)->selected);
    EXPECT_EQ(control(kTagVoiceSelector)->getValue(), 0.0f);
}

TEST_F(EditorBinding, ValuesFromAnotherThreadShowAtTheNextIdle)
{
    const int32_t level = mixerParameter(1, kMixerLevel);
    harness.effect().setParameter(level, 0.2f);
    // Stands in for the audio thread: a parameter change, a flash and an input level all arrive
    // from outside the editor's thread.
    std::thread audio([&] {
        harness.effect().setParameter(level, 0.7f);
        editor().flashNeuron(4);
        editor().showNeuronInput(4, 3);
    });
    // Joining before the checks means that nothing runs beside them: the control still shows 0.2
    // because the change waits for idle(), not because the thread is late.
    audio.join();
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.2f) << "nothing is touched off the editor thread";
    // Cleared by hand, so the 255 read after idle() can only come from the flash handed over.
    neuron(4)->setFlashLevel(0);
    editor().idle();
    EXPECT_FLOAT_EQ(control(level)->getValue(), 0.7f);
    EXPECT_EQ(neuron(4)->getFlashLevel(), 255);
    EXPECT_EQ(neuron(4)->inputLevel, 3);
}

TEST_F(EditorBinding, HighlightFrameOutlinesOneControlAtATime)
{
    const int32_t a = mixerParameter(0, kMixerLevel);
    const int32_t b = mixerParameter(1, kMixerLevel);
    frame().setHighlight(a, true);
    frame().setHighlight(b, true);
    EXPECT_EQ(frame().getHighlightedView(), editor().getViewByTag(b));
    const CRect r = editor().getViewByTag(b)->getViewSize();
    // Samples at half height, clear of the corners. The right edge is exclusive, hence right - 1
    // below.
    EXPECT_EQ(drawn().getPixel(r.left, (r.top + r.bottom) / 2), kWhite) << "left edge of the outline";
    EXPECT_EQ(drawn().getPixel(r.right - 1, (r.top + r.bottom) / 2), kWhite) << "right edge";
    frame().setHighlight(183, true);
    EXPECT_EQ(frame().getHighlightedView(), nullptr) << "a tag without a control clears the outline";
    EXPECT_EQ(frame().getViewByTag(voiceSlotTag(kVoicePitchAmount)),
              frame().getViewByTag(voiceSlotTag(kVoicePitchAttackTime)))
        << "the pitch envelope answers for Pitch Amount";
}

TEST_F(EditorBinding, MixerMarkerBracketsTheSelectedVoicesColumn)
{
    selectVoice(3);
    // This reference is to the fixture's image, so it must be read before the next drawn() call
    // paints over it.
    COffscreenContext& shown = drawn();
    ASSERT_TRUE(shown.savePng((std::string(OSTIN_TEST_OUTPUT_DIR) + "/editor-voice-3.png").c_str()));
    // Columns are 38 pixels apart from x 108, so voice 3's left bracket stands at 108 + 38 * 3 =
    // 222, and its right one 30 pixels further, at 252.
    for (int32_t y : {348, 380, 407})
        EXPECT_EQ(shown.getPixel(222, y), kWhite) << y;
    EXPECT_EQ(shown.getPixel(226, 348), kWhite) << "the bracket's arm";
    EXPECT_EQ(shown.getPixel(252, 380), kWhite) << "the right bracket";
    selectVoice(6);
    EXPECT_EQ(drawn().getPixel(108 + 38 * 6, 380), kWhite);
    EXPECT_TRUE(neuron(6)->selected);

    editor().tagValueChanged(kTagPage, 1.0f);
    EXPECT_NE(drawn().getPixel(108 + 38 * 6, 380), kWhite) << "no marker on the delay page";
}

// Records the areas the frame redraws; it draws nothing itself and takes no mouse.
class RedrawProbe : public CView {
public:
    // Covers the whole panel, so a redraw anywhere on it reaches the probe; with the mouse
    // disabled it does not take part in clicks.
    RedrawProbe() : CView(CRect(0, 0, 451, 425)) { setMouseEnabled(false); }
    void drawRect(CDrawContext*, const CRect& updateRect) override { areas.push_back(updateRect); }
    std::vector<CRect> areas;
};

TEST_F(EditorBinding, AFlashRepaintsThatNeuronOnly)
{
    auto* probe = new RedrawProbe;
    frame().addView(probe);
    // Ends flashes still under way from opening, as their fading would cause redraws of its own.
    for (int v = 0; v < kVoiceCount; ++v)
        neuron(v)->setFlashLevel(0);
    // This idle paints what is still pending, and its areas are then dropped. Only the next one
    // shows whether an unchanged editor stays quiet.
    editor().idle();
    probe->areas.clear();
    editor().idle();
    EXPECT_TRUE(probe->areas.empty()) << "an idle with nothing changed draws nothing";

    editor().flashNeuron(2);
    editor().idle();
    // Stops the test here unless exactly one area was recorded, so that the element read next
    // exists.
    ASSERT_EQ(probe->areas.size(), 1u);
    EXPECT_EQ(probe->areas[0], neuron(2)->getViewSize());
}

TEST_F(EditorBinding, ImpossibleMouseInputChangesNothingOutOfRange)
{
    // No button at all, every bit set, every bit but the sign, and odd combinations. Each meets
    // every place, on the panel and off it, giving 6 * 7 = 42 press, move, wheel and release
    // rounds.
    const int32_t buttonSets[] = {0, -1, 0x7fffffff, kRButton | kMButton, kLButton | kRButton | kAlt, 0x100};
    const CPoint places[] = {{-50, -50}, {5000, 5000}, {123, 378}, {256, 92}, {161, 162}, {30, 320}, {450, 424}};
    for (const int32_t buttons : buttonSets)
        for (const CPoint& p : places) {
            frame().onMouseDown(p, buttons);
            frame().onMouseMoved(CPoint(p.h + 40, p.v - 300), buttons);
            frame().onWheel(p, 1000.0f, buttons);
            // The release lands far outside the panel, so a control that took the press has to end
            // its drag without the pointer over it.
            frame().onMouseUp(CPoint(-9999, 9999), buttons);
        }
    editor().idle();
    for (const HostCall& call : harness.calls)
        if (call.opcode == audioMasterAutomate) {
            // Gesture records carry no value of their own, so only automation is checked against
            // the 0..1 range.
            EXPECT_GE(call.value, 0.0f) << call.index;
            EXPECT_LE(call.value, 1.0f) << call.index;
        }
    // After all those rounds no drag may have left the pointer hidden.
    EXPECT_FALSE(frame().isPointerHidden());
}

TEST_F(EditorBinding, KnobModeStaysLinearWhateverTheHostAsks)
{
    editor().setKnobMode(kCircularMode);
    EXPECT_EQ(frame().getKnobMode(), kLinearMode);
}

}  // namespace
