// The vector knob: quantised values, clamping, disabled presses and the wedge-and-ring face.
#include "controls/CBMVKnob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/controls/ControlTestSupport.h"

namespace {

// Tests the knob at two levels: bare knobs without frame or listener for the value arithmetic, and
// a knob in an 80 by 80 offscreen frame for mouse input and drawn pixels. The ring and wedge
// colours differ between the enabled and disabled states and from the background, so one sampled
// pixel tells which part was drawn and in which state. The pixel positions rely on the default
// rectangle of newKnob, whose centre is (40, 40).
constexpr CColor kRing{255, 255, 255, 255};
constexpr CColor kPie{65, 122, 163, 255};
constexpr CColor kDisabledRing{100, 100, 100, 255};
constexpr CColor kDisabledPie{200, 40, 40, 255};
constexpr CColor kBackground{36, 36, 36, 255};

// The caller holds the new knob's reference: a bare knob must be released with forget(), while one
// added to a frame is released by that frame.
CBMVKnob* newKnob(CBMControlListener* listener, const CRect& rect = CRect(10, 10, 70, 70))
{
    return new CBMVKnob(rect, listener, 7, kRing, kPie, kDisabledRing, kDisabledPie);
}

struct Quantised {
    int32_t positions;
    float in;
    float out;
};

TEST(VKnobValues, SetValueQuantisesToTheStepsWithoutClamping)
{
    // With n positions there are n - 1 intervals: 0.58 * 6 = 3.48 rounds to 3 and gives 3/6, while
    // 0.59 * 6 = 3.54 gives 4/6. A half rounds up, as 0.5 with two positions shows. 1.3 * 6 = 7.8
    // gives 8/6, beyond 1, and counts below 2 leave the value as it is.
    const Quantised cases[] = {
        {7, 0.58f, 0.5f},         {7, 0.59f, 4.0f / 6.0f}, {7, 1.0f, 1.0f},   {7, 0.0f, 0.0f},
        {7, 1.3f, 8.0f / 6.0f},   {2, 0.49f, 0.0f},        {2, 0.5f, 1.0f},   {1, 0.58f, 0.58f},
        {0, 0.58f, 0.58f},        {-3, 0.33f, 0.33f},      {0, 1.7f, 1.7f},
    };
    for (const Quantised& c : cases) {
        CBMVKnob* knob = newKnob(nullptr);
        knob->setStepCount(c.positions);
        knob->setValue(c.in);
        EXPECT_FLOAT_EQ(knob->getValue(), c.out) << c.positions << " positions, " << c.in;
        knob->forget();
    }
}

TEST(VKnobValues, BounceClampsThenQuantises)
{
    // The clamp shows at 1.2 with seven positions: 1.2 * 6 = 7.2 would round to 7/6, but the
    // result must be 1. Inside the range the steps apply as before: 0.74 * 2 = 1.48 rounds to 1,
    // which is 0.5.
    const Quantised cases[] = {
        {0, 1.2f, 1.0f}, {0, -0.1f, 0.0f}, {0, 0.37f, 0.37f}, {7, 1.2f, 1.0f},
        {7, -0.1f, 0.0f}, {7, 0.37f, 2.0f / 6.0f}, {3, 0.74f, 0.5f},
    };
    for (const Quantised& c : cases) {
        CBMVKnob* knob = newKnob(nullptr);
        knob->setStepCount(c.positions);
        // The toolkit stores drag results itself, so the raw value reaches bounceValue.
        knob->CKnob::setValue(c.in);
        knob->bounceValue();
        EXPECT_FLOAT_EQ(knob->getValue(), c.out) << c.positions << " positions, " << c.in;
        knob->forget();
    }
}

TEST(VKnobValues, NotANumberLeavesTheValue)
{
    CBMVKnob* knob = newKnob(nullptr);
    knob->setStepCount(7);
    // 0.5 is itself a step, 3 of 6, so rounding cannot account for a difference at the end.
    knob->setValue(0.5f);
    knob->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    knob->forget();
}

class VKnobInFrame : public OffscreenFrameTest {
protected:
    // The body runs after the members below are initialised, so the knob exists by the time it is
    // added.
    VKnobInFrame() : OffscreenFrameTest(80, 80) { frame->addView(knob); }

    // Must stay declared before knob, whose initialiser hands this object's address to the
    // control.
    EditorSideListener listener;
    CBMVKnob* knob = newKnob(&listener);
};

TEST_F(VKnobInFrame, EnabledDragsAreQuantised)
{
    knob->setStepCount(7);
    knob->setValue(0.5f);
    press(CPoint(40, 40));
    // A third of the knob's 200-pixel range up: 0.5 + 0.333 lands on 5/6.
    move(CPoint(40, 40 - 67));
    release(CPoint(40, 40 - 67));
    // The drag adds 67 / 200 = 0.335, and 0.835 * 6 = 5.01 rounds to 5.
    EXPECT_FLOAT_EQ(knob->getValue(), 5.0f / 6.0f);
    ASSERT_FALSE(listener.values.empty());
    // The listener must be given the rounded value as well, not the raw drag position.
    EXPECT_FLOAT_EQ(listener.values.back(), 5.0f / 6.0f);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(VKnobInFrame, DisabledSwallowsPressesAndChangesNothing)
{
    knob->setValue(0.25f);
    knob->setEnabled(false);
    // Called directly to see the return value: the press counts as handled, yet no move or release
    // is asked for, so no drag can begin.
    EXPECT_EQ(knob->onMouseDown(CPoint(40, 40), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    press(CPoint(40, 40));
    move(CPoint(40, 0));
    release(CPoint(40, 0));
    press(CPoint(40, 40), kLButton | kControl);  // the default-value click too
    release(CPoint(40, 40), kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    // Nothing has cleared the list since the fixture was built, so this also requires setValue and
    // setEnabled to notify nobody.
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(VKnobInFrame, EnablingSwitchesTheColourPairAndMarksDirtyOnlyOnChange)
{
    // Clears whatever construction left, so that the flag shows the effect of the next call alone.
    // The knob starts out enabled, which makes that call a change to the same state.
    knob->setDirty(false);
    knob->setEnabled(true);
    EXPECT_FALSE(knob->isDirty());
    knob->setEnabled(false);
    EXPECT_TRUE(knob->isDirty());
    EXPECT_EQ(knob->getRingColor(), kDisabledRing);
    EXPECT_EQ(knob->getPieColor(), kDisabledPie);
    knob->setEnabled(true);
    EXPECT_EQ(knob->getRingColor(), kRing);
    EXPECT_EQ(knob->getPieColor(), kPie);
}

TEST_F(VKnobInFrame, IsAKnobControlAndView)
{
    for (const char* name : {"CBMVKnob", "CKnob", "CControl", "CView"})
        EXPECT_TRUE(knob->isTypeOf(name)) << name;
    EXPECT_FALSE(knob->isTypeOf("CBMNeuron"));
}

// The knob's centre is (40, 40); a pixel at angle degrees (clockwise from three o'clock) and
// 25 pixels out lies well inside the 30-pixel wedge.
CPoint pixelAt(double degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    // Vertical coordinates grow downwards, so a positive sine moves clockwise on screen. At 132
    // degrees the point is about (23.3, 58.6), and rounding down picks the pixel that contains it,
    // (23, 58).
    return CPoint(static_cast<int32_t>(std::floor(40.0 + 25.0 * std::cos(radians))),
                  static_cast<int32_t>(std::floor(40.0 + 25.0 * std::sin(radians))));
}

bool near(const CColor& a, const CColor& b, int tolerance = 3)
{
    // Alpha is not compared; each of the other channels may differ by the tolerance on its own.
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

struct WedgeCase {
    float value;
    double degrees;
    bool inWedge;
};

TEST_F(VKnobInFrame, TheWedgeRunsFrom129DegreesFor6Plus270TimesTheValue)
{
    // The wedge is 6 + 270 * value degrees long. At 0 it covers 129 to 135, at 0.5 it ends at 129
    // + 141 = 270, and at 1 it ends at 405, which is 45 past three o'clock. The angles are chosen
    // a few degrees either side of those ends, plus 90 in the gap that stays open at full value.
    const WedgeCase cases[] = {
        {0.0f, 132.0, true},  {0.0f, 141.0, false}, {0.0f, 122.0, false}, {0.5f, 250.0, true},
        {0.5f, 275.0, false}, {1.0f, 40.0, true},   {1.0f, 52.0, false},  {1.0f, 90.0, false},
        {1.0f, 135.0, true},
    };
    for (const WedgeCase& c : cases) {
        knob->setValue(c.value);
        drawFrame(kBackground);
        const CPoint p = pixelAt(c.degrees);
        const CColor drawn = image.getPixel(p.h, p.v);
        EXPECT_TRUE(near(drawn, c.inWedge ? kPie : kBackground))
            << "value " << c.value << " at " << c.degrees << " degrees: " << int(drawn.red) << ","
            << int(drawn.green) << "," << int(drawn.blue);
    }
    knob->setValue(0.0f);
    drawFrame(kBackground);
    image.savePng(outputPath("vknob-value-0.png").c_str());
}

TEST_F(VKnobInFrame, TheRingOutlinesTheViewInTheStateColourAndMayReachOutside)
{
    knob->setRingWidth(3, true);
    drawFrame(kBackground);
    // Left and bottom: the ellipse runs through the centres of the outer pixels.
    EXPECT_TRUE(near(image.getPixel(10, 40), kRing));
    // The rectangle's far edge, 70, is exclusive, so row 69 is the last one inside the view.
    EXPECT_TRUE(near(image.getPixel(40, 69), kRing));
    // A 3-pixel pen reaches one pixel beyond the view, which the clip allows.
    EXPECT_TRUE(near(image.getPixel(9, 40), kRing, 40));
    // This pixel lies at 180 degrees, 15 pixels from the centre, clear of the ring. The wedge
    // would cover it once the value passed (180 - 135) / 270, about 0.17.
    EXPECT_TRUE(near(image.getPixel(25, 40), kBackground));

    knob->setEnabled(false);
    // At 0 the wedge spans 129 to 135 degrees, so the sample at 132 falls inside it.
    knob->setValue(0.0f);
    drawFrame(kBackground);
    EXPECT_TRUE(near(image.getPixel(10, 40), kDisabledRing));
    const CPoint p = pixelAt(132.0);
    EXPECT_TRUE(near(image.getPixel(p.h, p.v), kDisabledPie));
}

TEST_F(VKnobInFrame, DrawingLeavesTheContextsColoursWidthAndClip)
{
    // These values match none of the knob's own colours or its ring width of 4, so any state that
    // draw() fails to put back shows up below.
    image.setFillColor(CColor{1, 2, 3, 4});
    image.setFrameColor(CColor{5, 6, 7, 8});
    image.setLineWidth(9);
    // Cuts through the knob's rectangle, so neither the view's bounds nor the whole surface could
    // be mistaken for the restored clip.
    image.setClipRect(CRect(0, 0, 50, 50));
    knob->setRingWidth(4, false);
    knob->draw(&image);
    EXPECT_EQ(image.getFillColor(), (CColor{1, 2, 3, 4}));
    EXPECT_EQ(image.getFrameColor(), (CColor{5, 6, 7, 8}));
    EXPECT_EQ(image.getLineWidth(), 9);
    CRect clip;
    EXPECT_EQ(image.getClipRect(clip), CRect(0, 0, 50, 50));
    // Drawing also clears the dirty flag.
    EXPECT_FALSE(knob->isDirty());
}

// Knobs at 0, 1/3, 2/3 and 1 (six intervals), one disabled, one with a 3-pixel ring.
class VKnobGallery : public OffscreenFrameTest {
protected:
    VKnobGallery() : OffscreenFrameTest(6 * 50, 50) {}
};

TEST_F(VKnobGallery, SavesTheFaces)
{
    // With seven positions 0.75 is not a step: 0.75 * 6 = 4.5 rounds up, so the last knob is drawn
    // at 5/6.
    const float values[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.5f, 0.75f};
    for (int i = 0; i < 6; ++i) {
        CBMVKnob* knob = newKnob(nullptr, CRect(5 + 50 * i, 5, 45 + 50 * i, 45));
        knob->setStepCount(7);
        knob->setValue(values[i]);
        if (i == 4)
            knob->setEnabled(false);
        if (i == 5)
            knob->setRingWidth(3, true);
        // The frame takes over the reference, so the loop has no forget().
        frame->addView(knob);
    }
    drawFrame(kBackground);
    EXPECT_TRUE(image.savePng(outputPath("vknob-faces.png").c_str()));
}

}  // namespace
