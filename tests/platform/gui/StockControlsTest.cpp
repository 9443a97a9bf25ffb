// The stock controls: which strip image shows for a value, clicks, drags and notifications.
#include <gtest/gtest.h>

#include <limits>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CKnob.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CMovieButton.h"
#include "platform/gui/CSplashScreen.h"
#include "platform/gui/CVerticalSlider.h"
#include "platform/gui/CVerticalSwitch.h"
#include "tests/platform/gui/FrameFixture.h"
#include "tests/platform/gui/RecordingListener.h"
#include "tests/platform/gui/TestPictures.h"

namespace {

// Drives the stock controls through the frame's mouse and wheel entry points and checks the
// control's value, the colour drawn at a pixel and what the RecordingListener logged. Strips have
// one solid colour per state, so a single pixel reveals which state was drawn. setValue does not
// notify the listener, so the logged values come from gestures alone. Points are in frame
// coordinates, and a control's rectangle has to be subtracted to get the offset inside it.
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

class StockControls : public FrameFixture {
protected:
    // A strip of states 20 pixels wide and 10 high each; the fixture keeps no reference.
    CBitmap* strip(const std::vector<CColor>& states)
    {
        CBitmap* bitmap = testpictures::stripBitmap(20, 10, states);
        // The creator's reference stays in this list until the destructor forgets it, so a test
        // can pass the result straight into a control's constructor.
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    ~StockControls() override
    {
        for (CBitmap* b : bitmaps)
            b->forget();
    }
    std::vector<CBitmap*> bitmaps;
    RecordingListener listener;
};

TEST_F(StockControls, KickButtonTellsOnePressThenOneRelease)
{
    auto* kick = new CKickButton(CRect(10, 10, 30, 20), &listener, 209, strip({kRed, kGreen}));
    frame->addView(kick);

    frame->onMouseDown(CPoint(15, 15), kLButton);
    EXPECT_TRUE(sameColor(drawnPixel(15, 15), kGreen)) << "pressed image while held";
    // This move stays inside the rectangle, so it must add no value between the press and the
    // release.
    frame->onMouseMoved(CPoint(16, 15), kLButton);
    frame->onMouseUp(CPoint(16, 15), kLButton);

    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(sameColor(drawnPixel(15, 15), kRed));
}

TEST_F(StockControls, KickButtonDraggedOffReleasesThereAndNotAgain)
{
    auto* kick = new CKickButton(CRect(10, 10, 30, 20), &listener, 209, strip({kRed, kGreen}));
    frame->addView(kick);
    frame->onMouseDown(CPoint(15, 15), kLButton);
    // (60, 60) is outside the button, so the move itself brings the 0, and the mouse-up that
    // follows must not send a second one.
    frame->onMouseMoved(CPoint(60, 60), kLButton);
    frame->onMouseUp(CPoint(60, 60), kLButton);
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(StockControls, MovieButtonShowsItsStateAndTogglesPerClick)
{
    auto* button = new CMovieButton(CRect(10, 10, 30, 20), &listener, 143, strip({kRed, kGreen}));
    frame->addView(button);

    // Two states split the range at 0.5, so 0.49 still shows red. 7 and -3 lie outside 0..1 and
    // show the image of the nearer end.
    struct {
        float value;
        CColor shown;
    } const cases[] = {{0.0f, kRed}, {0.49f, kRed}, {0.5f, kGreen}, {1.0f, kGreen}, {7.0f, kGreen}, {-3.0f, kRed}};
    for (const auto& c : cases) {
        button->setValue(c.value);
        EXPECT_TRUE(sameColor(drawnPixel(20, 15), c.shown)) << "value " << c.value;
    }

    // Starts the clicks from a known state without a log entry; they then toggle 0 to 1 and back
    // to 0.
    button->setValue(0.0f);
    click(CPoint(12, 12));
    click(CPoint(12, 12));
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(StockControls, MovieButtonLeftWhileHeldGoesBackToWhereItWas)
{
    auto* button = new CMovieButton(CRect(10, 10, 30, 20), &listener, 143, strip({kRed, kGreen}));
    frame->addView(button);
    frame->onMouseDown(CPoint(12, 12), kLButton);
    // Leaving while held undoes the toggle made by the press, which is why the log holds 1 and
    // then 0.
    frame->onMouseMoved(CPoint(90, 90), kLButton);
    frame->onMouseUp(CPoint(90, 90), kLButton);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(StockControls, VerticalSwitchDrawsThePositionOfItsValue)
{
    auto* sw = new CVerticalSwitch(CRect(10, 10, 30, 20), &listener, 180, strip({kRed, kGreen, kBlue}));
    frame->addView(sw);
    // The colours below only make sense with three positions: 30 pixels of strip over a control
    // height of 10.
    ASSERT_EQ(sw->getPositionCount(), 3);

    // The expected images follow value * 2 rounded to the nearest position: 0.24 gives 0.48 and
    // stays at 0 (red), 0.26 gives 0.52 and goes to 1 (green), 0.76 gives 1.52 and goes to 2
    // (blue).
    struct {
        float value;
        CColor shown;
    } const cases[] = {{0.0f, kRed}, {0.24f, kRed}, {0.26f, kGreen}, {0.5f, kGreen}, {0.76f, kBlue}, {1.0f, kBlue}};
    for (const auto& c : cases) {
        sw->setValue(c.value);
        EXPECT_TRUE(sameColor(drawnPixel(20, 15), c.shown)) << "value " << c.value;
    }
}

TEST_F(StockControls, VerticalSwitchPicksThePositionUnderThePointer)
{
    // 3 positions over 30 pixels: 0..9 top, 10..19 middle, 20..29 bottom; beyond clamps.
    auto* sw = new CVerticalSwitch(CRect(10, 10, 30, 40), &listener, 180, testpictures::stripBitmap(20, 30, {kRed, kGreen, kBlue}));
    sw->getBackground()->forget();  // the switch holds its own reference
    frame->addView(sw);
    // The rows test both edges of each band. The switch starts at y = 10, so y = 19 is offset 9,
    // still the first band, and y = 20 is offset 10, the second.
    struct {
        int32_t y;
        float value;
    } const cases[] = {{10, 0.0f}, {19, 0.0f}, {20, 0.5f}, {29, 0.5f}, {30, 1.0f}, {39, 1.0f}};
    for (const auto& c : cases) {
        frame->onMouseDown(CPoint(15, c.y), kLButton);
        EXPECT_FLOAT_EQ(sw->getValue(), c.value) << "y " << c.y;
        frame->onMouseMoved(CPoint(15, 500), kLButton);  // dragged far below: last position
        EXPECT_FLOAT_EQ(sw->getValue(), 1.0f);
        frame->onMouseMoved(CPoint(15, -500), kLButton);
        EXPECT_FLOAT_EQ(sw->getValue(), 0.0f);
        // Ends the gesture, so the next row begins with a fresh press.
        frame->onMouseUp(CPoint(15, -500), kLButton);
    }
}

TEST_F(StockControls, MovieBitmapCountsStatesFromPictureAndControlHeight)
{
    auto* movie = new CMovieBitmap(CRect(10, 10, 30, 20), nullptr, 221, strip({kRed, kGreen, kBlue}));
    frame->addView(movie);
    // No count is passed in: 30 pixels of strip over a control height of 10 give 3.
    EXPECT_EQ(movie->getNumSubPixmaps(), 3);
    movie->setValue(1.0f);
    EXPECT_TRUE(sameColor(drawnPixel(20, 15), kBlue));
    movie->setValue(0.0f);
    EXPECT_TRUE(sameColor(drawnPixel(20, 15), kRed));
    // The control ends at y = 20; if the whole strip were drawn, its second band would show at y =
    // 25.
    EXPECT_TRUE(sameColor(drawnPixel(20, 25), kTransparentCColor)) << "only the control's own rectangle";
}

class VerticalSliderTest : public StockControls {
protected:
    // Like the layout's level slider: 20 x 58, range 58, minimum at the bottom; a 10 pixel handle.
    CVerticalSlider* makeSlider(int32_t style = CVerticalSlider::kBottom)
    {
        // The handle is 10 high in a range of 58, which leaves its top 48 pixels of travel, from y
        // = 20 to y = 68. The expected numbers in the slider tests build on this.
        auto* slider = new CVerticalSlider(CRect(10, 20, 30, 78), &listener, 142, CPoint(0, 0), 58,
                                           strip({kGreen}) /* 20 x 10 */, nullptr, CPoint(0, 0), style);
        // The frame takes over the slider's reference, so callers get a borrowed pointer and must
        // not forget it.
        frame->addView(slider);
        return slider;
    }
};

TEST_F(VerticalSliderTest, HandleTravelsFromBottomToTop)
{
    CVerticalSlider* slider = makeSlider();
    // With the minimum at the bottom, top = 20 + (1 - value) * 48, so 0.5 gives 44. -1 and 2 are
    // held to the ends.
    struct {
        float value;
        int32_t top;
    } const cases[] = {{0.0f, 20 + 48}, {1.0f, 20}, {0.5f, 20 + 24}, {-1.0f, 20 + 48}, {2.0f, 20}};
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_EQ(slider->getHandleRect(), CRect(10, c.top, 30, c.top + 10)) << "value " << c.value;
    }
    slider->setValue(1.0f);
    // At value 1 the handle covers y = 20 to 30; y = 70 is still inside the slider but has nothing
    // drawn on it.
    EXPECT_TRUE(sameColor(drawnPixel(20, 25), kGreen));
    EXPECT_TRUE(sameColor(drawnPixel(20, 70), kTransparentCColor));
}

TEST_F(VerticalSliderTest, TopStyleHasTheMinimumAtTheTop)
{
    // The travel is mirrored: top = 20 + value * 48.
    CVerticalSlider* slider = makeSlider(CVerticalSlider::kTop);
    slider->setValue(0.0f);
    EXPECT_EQ(slider->getHandleRect().top, 20);
    slider->setValue(1.0f);
    EXPECT_EQ(slider->getHandleRect().top, 68);
}

TEST_F(VerticalSliderTest, DragUpRaisesTheValueRelativeToThePress)
{
    CVerticalSlider* slider = makeSlider();
    slider->setValue(0.5f);  // handle 44 .. 54
    frame->onMouseDown(CPoint(20, 50), kLButton);  // on the handle: grabbed, no jump
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    frame->onMouseMoved(CPoint(20, 38), kLButton);  // 12 of 48 pixels up
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    // Far past the upper end the value stops at 1, and the whole drag still counts as one begin
    // and one end.
    frame->onMouseMoved(CPoint(20, -400), kLButton);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    frame->onMouseUp(CPoint(20, -400), kLButton);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(VerticalSliderTest, PressBesideTheHandleCentresItOnThePointer)
{
    CVerticalSlider* slider = makeSlider();
    slider->setValue(1.0f);
    // The handle is at 20 to 30, so this press misses it. Centring puts its top at 73 - 5 = 68,
    // the lowest position, which is value 0.
    frame->onMouseDown(CPoint(20, 73), kLButton);  // handle top 68: the bottom end
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    frame->onMouseUp(CPoint(20, 73), kLButton);
}

TEST_F(VerticalSliderTest, ControlClickResetsAndWheelSteps)
{
    CVerticalSlider* slider = makeSlider();
    slider->setValue(0.9f);
    // The listener's answer is 0 by default, so it declines the modifier click and the slider gets
    // it. The reset to 0.5 is complete at the press, hence no mouse-up here.
    EXPECT_EQ(frame->onMouseDown(CPoint(20, 70), kLButton | kControl),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);

    // One wheel unit is 0.1, and with Shift 0.01: 0.5 goes up to 0.6, then down to 0.59.
    frame->onWheel(CPoint(20, 50), 1.0f, 0);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.6f);
    frame->onWheel(CPoint(20, 50), -1.0f, kShift);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.59f);
    // Twenty steps of 0.1 from 0.59 would add up to 2.59, so this shows that the wheel is clamped
    // too.
    for (int i = 0; i < 20; ++i)
        frame->onWheel(CPoint(20, 50), 1.0f, 0);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
}

TEST_F(StockControls, KnobFollowsVerticalDragsWithinItsRange)
{
    auto* knob = new CKnob(CRect(10, 10, 56, 56), &listener, 1, nullptr, nullptr);
    frame->addView(knob);
    knob->setValue(0.25f);
    frame->onMouseDown(CPoint(30, 30), kLButton);
    // Half of kKnobRange upwards adds half of the value range: 0.25 + 0.5 = 0.75.
    frame->onMouseMoved(CPoint(30, 30 - CKnob::kKnobRange / 2), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    frame->onMouseMoved(CPoint(30, -1000), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    frame->onMouseMoved(CPoint(30, 2000), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);
    frame->onMouseUp(CPoint(30, 2000), kLButton);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(StockControls, KnobShiftDragIsFinerAndDoesNotJump)
{
    auto* knob = new CKnob(CRect(10, 10, 56, 56), &listener, 1, nullptr, nullptr);
    frame->addView(knob);
    knob->setValue(0.5f);
    frame->onMouseDown(CPoint(30, 30), kLButton);
    frame->onMouseMoved(CPoint(30, 10), kLButton);  // +0.1
    // Pressing Shift in the middle of a drag restarts the measurement from the current point and
    // value. Without that, the fine scale would apply to all 20 pixels since the press and pull
    // the value back to 0.51.
    frame->onMouseMoved(CPoint(30, 10), kLButton | kShift);  // re-anchored: unchanged
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    frame->onMouseMoved(CPoint(30, -10), kLButton | kShift);  // 20 pixels, ten times finer
    EXPECT_NEAR(knob->getValue(), 0.61f, 1e-6);
    frame->onMouseUp(CPoint(30, -10), kLButton);
}

TEST_F(StockControls, KnobControlClickGoesToTheDefaultAndWheelSteps)
{
    auto* knob = new CKnob(CRect(10, 10, 56, 56), &listener, 1, nullptr, nullptr);
    frame->addView(knob);
    knob->setValue(0.9f);
    frame->onMouseDown(CPoint(30, 30), kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    // The edit is already closed although no mouse-up was sent.
    EXPECT_EQ(listener.ends, 1);
    frame->onWheel(CPoint(30, 30), 2.0f, 0);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
    // Plain arithmetic would turn the value into NaN, and comparisons with the limits would not
    // catch it, so the event must leave 0.7 as it is.
    frame->onWheel(CPoint(30, 30), std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
}

TEST_F(StockControls, SplashScreenShowsItsPictureUntilTheNextClickAnywhere)
{
    auto* below = new CMovieButton(CRect(10, 70, 30, 80), &listener, 5, strip({kRed, kGreen}));
    // The first rectangle is the area to click; the last one is where the picture appears, here
    // exactly over the button.
    auto* splash = new CSplashScreen(CRect(0, 0, 120, 10), &listener, 184, strip({kBlue}), CRect(10, 70, 30, 80));
    frame->addView(below);
    frame->addView(splash);
    EXPECT_TRUE(sameColor(drawnPixel(20, 75), kRed));

    click(CPoint(5, 5));
    EXPECT_TRUE(splash->isShown());
    EXPECT_TRUE(sameColor(drawnPixel(20, 75), kBlue));

    click(CPoint(100, 100));  // modal: goes to the splash screen, not the button below
    EXPECT_FALSE(splash->isShown());
    EXPECT_EQ(below->getValue(), 0.0f);
    EXPECT_TRUE(sameColor(drawnPixel(20, 75), kRed));
    // Both controls share this listener, so a click that reached the button would show up as an
    // additional entry.
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
}

}  // namespace
