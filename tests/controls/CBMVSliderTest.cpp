// The bar slider: bar geometry and pixels, presses, relative and fine drags, Ctrl-click,
// the wheel, and input that must not break it.
#include "controls/CBMVSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/gui/CFrame.h"
#include "tests/controls/ControlCanvas.h"
#include "tests/controls/ShapeRecorder.h"
#include "tests/controls/TagTrafficListener.h"

namespace {

constexpr int32_t kBarStyle = CBMVSlider::kHorizontal | CBMVSlider::kFromLeft;   // 9
constexpr int32_t kPanStyle = CBMVSlider::kHorizontal | CBMVSlider::kFromCentre;  // 8193
constexpr int32_t kTag = 176;

// The right and bottom edges are exclusive. Presses map onto the inner span from left + 1 to right
// - 1, here x = 11 to 89, so the divisor is 78 and not 80.
const CRect kBarBox(10, 10, 90, 19);  // 80 x 9, as in the editor
const CRect kPanBox(10, 30, 42, 39);  // 32 x 9

// Distinct test colours, so every pixel says which part painted it.
constexpr CColor kOutline{200, 0, 0, 255};
constexpr CColor kBar{0, 200, 0, 255};
constexpr CColor kBackground{0, 0, 200, 255};
constexpr CColor kCanvas{0, 0, 0, 255};

// The editor's colours, for the pictures a person looks at.
constexpr CColor kGrey{100, 100, 100, 255};
constexpr CColor kDark{36, 36, 36, 255};

// Two spans are in use: a press divides its distance from x = 11 by 78, a drag divides its travel
// by the full box width of 80.
float fraction(int32_t inside, int32_t span) { return static_cast<float>(inside) / static_cast<float>(span); }

// Puts sliders into a real frame with a recording listener. A test sends events through the frame
// when routing matters, and straight to the slider when the return value, a point outside the box
// or an unpaired event is what it checks.
class SliderGesture : public ::testing::Test {
protected:
    SliderGesture() : frame(new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr)) {}
    // Runs before the members are destroyed, so the listener is still alive if a slider ends an
    // edit while the frame goes away.
    ~SliderGesture() override { frame->forget(); }

    // The frame takes over the slider's reference, so tests do not delete it. After removeView the
    // pointer may be used only if the test called remember() first.
    CBMVSlider* add(const CRect& box, int32_t style = kBarStyle)
    {
        auto* slider = new CBMVSlider(box, &listener, kTag, kOutline, kBar, kBackground, style);
        frame->addView(slider);
        return slider;
    }

    TagTrafficListener listener;
    CFrame* frame;
};

// Expected values follow (x - 11) / 78: x = 50 gives 39/78 = 0.5 and x = 88 gives 77/78. The
// vertical cases run from y = 11 to y = 18 in the same box. A centred bar changes only the
// drawing, so the pan style maps presses like the bar style.
TEST_F(SliderGesture, PressJumpsToThePointAndClampsOutsideTheInnerSpan)
{
    struct Case {
        int32_t style;
        CPoint where;
        float expected;
    } const cases[] = {
        {kBarStyle, {11, 14}, 0.0f},                       // left edge + 1
        {kBarStyle, {89, 14}, 1.0f},                       // right edge - 1 (right is 90)
        {kBarStyle, {10, 14}, 0.0f},                       // outside the span: clamps
        {kBarStyle, {95, 14}, 1.0f},
        {kBarStyle, {88, 14}, fraction(77, 78)},
        {kBarStyle, {50, 14}, fraction(39, 78)},
        {kPanStyle, {11, 14}, 0.0f},
        {kPanStyle, {89, 14}, 1.0f},
        {kBarStyle | CBMVSlider::kInvertHorizontal, {11, 14}, 1.0f},
        {kBarStyle | CBMVSlider::kInvertHorizontal, {89, 14}, 0.0f},
        {CBMVSlider::kFromBottom, {50, 11}, 1.0f},          // vertical: 1 at the top
        {CBMVSlider::kFromBottom, {50, 18}, 0.0f},
        {0, {50, 11}, 0.0f},                                // vertical from the top: 0 at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " at " + std::to_string(c.where.h) + "," +
                     std::to_string(c.where.v));
        CBMVSlider* slider = add(kBarBox, c.style);
        // No case expects 0.25, so every press changes the value and must give exactly one report.
        slider->setValue(0.25f);
        // Drops earlier traffic, so the single report counted below belongs to this press.
        listener.take();
        // Straight to the slider: some points lie outside the box.
        slider->onMouseDown(c.where, kLButton);
        slider->onMouseUp(c.where, kLButton);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected);
        ASSERT_EQ(listener.reports.size(), 1u);
        EXPECT_EQ(listener.reports[0].tag, kTag);
        EXPECT_FLOAT_EQ(listener.reports[0].value, c.expected);
        EXPECT_EQ(listener.begins, listener.ends);
        // Takes the slider out before the next case adds another one at the same place; the
        // pointer is not used again.
        frame->removeView(slider);
    }
}

// x = 11 maps to 0, which the slider already holds. The press still opens and closes an edit,
// unlike a wheel step without effect, which opens none.
TEST_F(SliderGesture, PressOnTheCurrentValueReportsNothing)
{
    CBMVSlider* slider = add(kBarBox);
    slider->setValue(0.0f);
    frame->onMouseDown(CPoint(11, 14), kLButton);
    frame->onMouseUp(CPoint(11, 14), kLButton);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

// The press maps to 39/78, exactly the 0.5 last drawn, while the current value is 0.25. Comparing
// with the drawn value instead of the current one would swallow this report and leave the host at
// 0.25.
TEST_F(SliderGesture, PressBackToTheValueOnScreenReportsWhenTheHostMovedItSince)
{
    CBMVSlider* slider = add(kBarBox);
    slider->setValue(0.5f);
    frame->idle();              // 0.5 is on screen
    slider->setValue(0.25f);    // the host moves it; not redrawn yet
    frame->onMouseDown(CPoint(50, 14), kLButton);
    frame->onMouseUp(CPoint(50, 14), kLButton);
    EXPECT_EQ(listener.reports, (std::vector<TagTrafficListener::Report>{{kTag, fraction(39, 78)}}));
}

// The press at x = 30 jumps to 19/78, about 0.244, and becomes the anchor. Later values are the
// anchor's value plus (x - 30) / 80, so x = 70 gives about 0.744. Working from the anchor and not
// from the previous move is what makes the return to x = 30 exact after clamping.
TEST_F(SliderGesture, DragIsRelativeToTheAnchorAndReturnsToThePressedValue)
{
    CBMVSlider* slider = add(kBarBox);
    frame->onMouseDown(CPoint(30, 14), kLButton);
    const float pressed = fraction(19, 78);
    EXPECT_FLOAT_EQ(slider->getValue(), pressed);

    struct Step {
        int32_t x;
        float expected;
    } const steps[] = {
        {70, pressed + fraction(40, 80)},  // one box width is one unit of value
        {300, 1.0f},                       // clamps at the end ...
        {310, 1.0f},
        {30, pressed},                     // ... and comes back exactly: no accumulated error
        {-500, 0.0f},
        {30, pressed},
    };
    // The moves lie below the box at y = 60, and some far outside it sideways; the frame must keep
    // passing them to the slider that took the press.
    for (const Step& s : steps) {
        frame->onMouseMoved(CPoint(s.x, 60), kLButton);  // the vertical motion is ignored
        EXPECT_FLOAT_EQ(slider->getValue(), s.expected) << "x " << s.x;
    }
    frame->onMouseUp(CPoint(30, 14), kLButton);
    // Clamped moves that change nothing stay silent: 6 steps, one of them repeats 1.
    EXPECT_EQ(listener.reports.size(), 1u + 5u);
    EXPECT_TRUE(listener.allReportsInUnitRange());
}

// Each change of Shift during a drag takes the current point and value as the new anchor, so the
// change of scale applies only to motion that follows.
TEST_F(SliderGesture, ShiftReanchorsWithoutAJumpAndDragsAFifthAsFar)
{
    CBMVSlider* slider = add(kBarBox);
    frame->onMouseDown(CPoint(30, 14), kLButton);
    frame->onMouseMoved(CPoint(50, 14), kLButton);
    const float beforeShift = slider->getValue();
    EXPECT_FLOAT_EQ(beforeShift, fraction(19, 78) + 0.25f);
    listener.take();

    // Same point, only Shift is new. Without a new anchor the 20 pixels already travelled would be
    // rescaled from 0.25 to 0.05, and the value would drop by 0.2.
    frame->onMouseMoved(CPoint(50, 14), kLButton | kShift);
    EXPECT_FLOAT_EQ(slider->getValue(), beforeShift) << "pressing Shift alone moves nothing";
    EXPECT_TRUE(listener.reports.empty());

    // 40 pixels are half the box width, and the default fine factor of 0.2 turns that into 0.1.
    frame->onMouseMoved(CPoint(90, 14), kLButton | kShift);
    const float fine = beforeShift + 0.2f * 0.5f;
    EXPECT_FLOAT_EQ(slider->getValue(), fine);

    // With the anchor still at x = 50, full scale would add 0.5 instead of 0.1 here, a jump of
    // 0.4.
    frame->onMouseMoved(CPoint(90, 14), kLButton);
    EXPECT_FLOAT_EQ(slider->getValue(), fine) << "releasing Shift re-anchors too";
    // 20 pixels back at full scale, counted from the new anchor at x = 90, take off 0.25.
    frame->onMouseMoved(CPoint(70, 14), kLButton);
    EXPECT_FLOAT_EQ(slider->getValue(), fine - 0.25f);
    frame->onMouseUp(CPoint(70, 14), kLButton);
}

// The press at x = 11 gives 0, then 40 of 80 pixels times 0.5 give 0.25. Had the NaN replaced the
// factor the result would be NaN, and the default of 0.2 would give 0.1.
TEST_F(SliderGesture, FineFactorScalesShiftDrags)
{
    CBMVSlider* slider = add(kBarBox);
    slider->setFineFactor(0.5f);
    slider->setFineFactor(std::numeric_limits<float>::quiet_NaN());  // ignored
    frame->onMouseDown(CPoint(11, 14), kLButton | kShift);
    frame->onMouseMoved(CPoint(51, 14), kLButton | kShift);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    frame->onMouseUp(CPoint(51, 14), kLButton);
}

TEST_F(SliderGesture, CtrlClickSetsTheDefaultAndStartsNoDrag)
{
    CBMVSlider* slider = add(kBarBox);
    // Neither the default of 0.5 nor the 9/78 that a plain press at x = 20 would give, so the
    // outcome shows which path ran.
    slider->setValue(0.9f);
    // Called directly so that the result can be checked. It tells the caller that no move or
    // release needs to follow, which is why the edit must begin and end inside this one call.
    const CMouseEventResult result = slider->onMouseDown(CPoint(20, 14), kLButton | kControl);
    EXPECT_EQ(result, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    // Sent in spite of that result: a drag would have added 60/80 and clamped to 1.
    slider->onMouseMoved(CPoint(80, 14), kLButton | kControl);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(listener.reports, (std::vector<TagTrafficListener::Report>{{kTag, 0.5f}}));
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    // A stray release afterwards closes nothing more.
    slider->onMouseUp(CPoint(80, 14), kLButton);
    EXPECT_EQ(listener.ends, 1);
}

// The listener sees button and modifier combined in one mask. The slider still goes to its default
// afterwards, so being offered the click does not by itself use it up.
TEST_F(SliderGesture, CtrlClickThroughTheFrameIsOfferedToTheListenerFirst)
{
    CBMVSlider* slider = add(kBarBox);
    frame->onMouseDown(CPoint(20, 14), kLButton | kControl);
    EXPECT_EQ(listener.modifierClicks, (std::vector<int32_t>{kLButton | kControl}));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
}

// Only Ctrl alone with the left button resets to the default. Refused buttons return unhandled and
// open no edit.
TEST_F(SliderGesture, OtherButtonsAndCtrlWithMoreModifiersAreNotADefaultClick)
{
    CBMVSlider* slider = add(kBarBox);
    EXPECT_EQ(slider->onMouseDown(CPoint(50, 14), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(slider->onMouseDown(CPoint(50, 14), kMButton), kMouseEventNotHandled);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(listener.begins, 0);

    // x = 11 separates the two paths: a plain press gives 0 there, a default click would give 0.5.
    // The result is the plain handled one, so a drag is open until the release below.
    EXPECT_EQ(slider->onMouseDown(CPoint(11, 14), kLButton | kControl | kShift), kMouseEventHandled);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f) << "a plain press at the left end";
    slider->onMouseUp(CPoint(11, 14), kLButton);
}

TEST_F(SliderGesture, WheelStepsATenthOrAHundredthAndClamps)
{
    struct Case {
        float start;
        float distance;
        int32_t buttons;
        float expected;
        bool reported;
    } const cases[] = {
        {0.5f, 1.0f, 0, 0.6f, true},
        {0.5f, -1.0f, 0, 0.4f, true},
        {0.5f, 1.0f, kShift, 0.51f, true},
        {0.5f, -1.0f, kShift, 0.49f, true},
        {0.5f, 3.0f, 0, 0.8f, true},
        {0.95f, 1.0f, 0, 1.0f, true},
        {0.05f, -1.0f, 0, 0.0f, true},
        {1.0f, 1.0f, 0, 1.0f, false},
        {0.0f, -1.0f, kShift, 0.0f, false},
    };
    CBMVSlider* slider = add(kBarBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.distance));
        slider->setValue(c.start);
        // Assigning a fresh object clears the begin and end counts along with the reports, and the
        // address the slider holds stays valid.
        listener = TagTrafficListener();
        // The wheel counts as handled even at a limit, where the value cannot move.
        EXPECT_TRUE(frame->onWheel(CPoint(50, 14), c.distance, c.buttons));
        EXPECT_NEAR(slider->getValue(), c.expected, 1e-6f);
        EXPECT_EQ(listener.reports.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(listener.begins, c.reported ? 1 : 0);
        EXPECT_EQ(listener.ends, listener.begins);
    }
}

// Asks the slider itself and not the frame, so the refusal is known to come from the slider.
TEST_F(SliderGesture, WheelIsRefusedWhenTheMouseIsDisabled)
{
    CBMVSlider* slider = add(kBarBox);
    slider->setMouseEnabled(false);
    EXPECT_FALSE(slider->onWheel(CPoint(50, 14), 1.0f, 0));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
}

TEST_F(SliderGesture, IsTypeOfNamesTheSliderAndItsBases)
{
    CBMVSlider* slider = add(kBarBox);
    for (const char* name : {"CBMVSlider", "CControl", "CView"})
        EXPECT_TRUE(slider->isTypeOf(name)) << name;
    // An empty or null name must give false and not be dereferenced. The cast gives all list
    // elements one type, which the range-for needs to deduce the list.
    for (const char* name : {"CBMControl", "CVerticalSlider", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(slider->isTypeOf(name));
}

// --- geometry and pixels -------------------------------------------------------------------

TEST(SliderBar, RectangleFollowsStyleAndValue)
{
    // A bar's length is trunc((size - 1) x value), and its far side stops one short of the box's
    // right or bottom edge. From the right, 0.25 gives trunc(19.75) = 19, so left is 89 - 19 = 70.
    // A horizontal bar may be empty at 0, while a vertical one keeps one row there. Centred bars
    // keep one pixel at 0.5: 31 x 0.5 truncates to 15, giving columns 15 to 16.
    struct Case {
        int32_t style;
        CRect box;
        float value;
        CRect expected;
    } const cases[] = {
        {kBarStyle, kBarBox, 0.0f, {10, 10, 10, 18}},
        {kBarStyle, kBarBox, 0.5f, {10, 10, 49, 18}},   // trunc(79 x 0.5) = 39
        {kBarStyle, kBarBox, 1.0f, {10, 10, 89, 18}},   // one short of the right edge
        {CBMVSlider::kHorizontal, kBarBox, 1.0f, {10, 10, 89, 18}},
        {CBMVSlider::kHorizontal, kBarBox, 0.25f, {70, 10, 89, 18}},  // grows from the right
        {kPanStyle, kPanBox, 0.5f, {25, 30, 26, 38}},    // left + 15 .. left + 16
        {kPanStyle, kPanBox, 1.0f, {26, 30, 41, 38}},    // left + 16 .. left + 31
        {kPanStyle, kPanBox, 0.0f, {10, 30, 26, 38}},    // left .. left + 16
        {kPanStyle, {10, 30, 43, 39}, 0.5f, {26, 30, 27, 38}},  // odd width: still one pixel
        {CBMVSlider::kFromBottom, {0, 0, 9, 21}, 0.0f, {0, 20, 8, 21}},   // never empty vertically
        {CBMVSlider::kFromBottom, {0, 0, 9, 21}, 0.5f, {0, 10, 8, 20}},
        {CBMVSlider::kFromBottom, {0, 0, 9, 21}, 1.0f, {0, 0, 8, 20}},
        {0, {0, 0, 9, 21}, 0.5f, {0, 0, 8, 10}},
        {CBMVSlider::kFromBottom | CBMVSlider::kFromCentre, {0, 0, 9, 21}, 1.0f, {0, 0, 8, 10}},
        {CBMVSlider::kFromBottom | CBMVSlider::kFromCentre, {0, 0, 9, 21}, 0.0f, {0, 10, 8, 20}},
        {CBMVSlider::kFromCentre, {0, 0, 9, 21}, 1.0f, {0, 10, 8, 20}},
        {CBMVSlider::kFromCentre, {0, 0, 9, 21}, 0.0f, {0, 0, 8, 10}},
    };
    // No listener and no frame here: geometry needs neither, so the slider can live on the stack.
    for (const Case& c : cases) {
        CBMVSlider slider(c.box, nullptr, kTag, kOutline, kBar, kBackground, c.style);
        slider.setValue(c.value);
        CRect bar;
        slider.getBarRect(bar);
        EXPECT_EQ(bar, c.expected) << "style " << c.style << " value " << c.value << ": got " << bar.left << ","
                                   << bar.top << "," << bar.right << "," << bar.bottom;
    }
}

// One character per pixel of a row: o outline, b bar, . background, ? anything else.
std::string rowPattern(ControlCanvas& canvas, int32_t y, int32_t from, int32_t to)
{
    std::string row;
    for (int32_t x = from; x < to; ++x) {
        const CColor c = canvas.pixel(x, y);
        row += c == kOutline ? 'o' : c == kBar ? 'b' : c == kBackground ? '.' : '?';
    }
    return row;
}

// The expected row: outline at both ends, bar over [barFrom, barTo) of the columns between.
std::string expectedRow(int32_t width, int32_t barFrom, int32_t barTo)
{
    // The outline is tested before the bar because it is painted over it: a bar over columns 0 to
    // 79 of an 80-pixel row shows in columns 1 to 78 only.
    std::string row;
    for (int32_t x = 0; x < width; ++x)
        row += (x == 0 || x == width - 1) ? 'o' : (x >= barFrom && x < barTo) ? 'b' : '.';
    return row;
}

// Reads the finished pixels, where the outline covers the bar's first column. At value 0 the bar
// is empty and the row between the outlines is all background.
TEST(SliderPixels, BarOutlineAndBackground)
{
    struct Case {
        int32_t style;
        CRect box;
        float value;
        int32_t barFrom, barTo;  // columns relative to the box's left edge
    } const cases[] = {
        {kBarStyle, kBarBox, 0.0f, 0, 0},
        {kBarStyle, kBarBox, 0.5f, 0, 39},
        {kBarStyle, kBarBox, 1.0f, 0, 79},  // fills up to the outline
        {kPanStyle, kPanBox, 0.0f, 0, 16},
        {kPanStyle, kPanBox, 0.5f, 15, 16},  // the one-pixel centre mark
        {kPanStyle, kPanBox, 1.0f, 16, 31},
    };
    ControlCanvas canvas(100, 50, kCanvas);
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " value " + std::to_string(c.value));
        CBMVSlider slider(c.box, nullptr, kTag, kOutline, kBar, kBackground, c.style);
        slider.setValue(c.value);
        canvas.drawOnly(slider);
        const int32_t w = c.box.width();
        const std::string frameRow(static_cast<size_t>(w), 'o');
        EXPECT_EQ(rowPattern(canvas, c.box.top, c.box.left, c.box.right), frameRow);
        // The first and last rows are all outline, so a 9-pixel box leaves 7 rows that show the
        // bar.
        for (int32_t y = c.box.top + 1; y < c.box.bottom - 1; ++y)
            EXPECT_EQ(rowPattern(canvas, y, c.box.left, c.box.right), expectedRow(w, c.barFrom, c.barTo)) << "row " << y;
        EXPECT_EQ(rowPattern(canvas, c.box.bottom - 1, c.box.left, c.box.right), frameRow);
        // Nothing outside the box.
        EXPECT_EQ(canvas.pixel(c.box.left - 1, c.box.top + 4), kCanvas);
        // Right and bottom are exclusive, so these are the first pixels past the box.
        EXPECT_EQ(canvas.pixel(c.box.right, c.box.top + 4), kCanvas);
        EXPECT_EQ(canvas.pixel(c.box.left + 4, c.box.bottom), kCanvas);
    }
}

// The order matters: background first, then the bar, then the outline over both. The context is
// shared with other views, so its colours and clip must come back as they were.
TEST(SliderPixels, DrawsInItsColoursAndGivesTheContextItsColoursBack)
{
    ShapeRecorder recorder;
    // Colours the slider itself does not use, so a missed restore shows up at the end.
    recorder.setFillColor(kWhiteCColor);
    recorder.setFrameColor(kBlackCColor);
    CBMVSlider slider(kBarBox, nullptr, kTag, kOutline, kBar, kBackground, kBarStyle);
    slider.setOutlineWidth(2, false);
    slider.setValue(0.5f);
    slider.draw(&recorder);

    // Stops here on a wrong count, since the lines below index all three shapes.
    ASSERT_EQ(recorder.shapes.size(), 3u);
    const auto& background = recorder.shapes[0];
    const auto& bar = recorder.shapes[1];
    const auto& outline = recorder.shapes[2];
    EXPECT_EQ(background.style, kDrawFilled);
    EXPECT_EQ(background.fillColor, kBackground);
    EXPECT_EQ(background.rect, kBarBox);
    EXPECT_EQ(bar.style, kDrawFilled);
    EXPECT_EQ(bar.fillColor, kBar);
    EXPECT_EQ(bar.rect, CRect(10, 10, 49, 18));
    EXPECT_EQ(outline.style, kDrawStroked);
    EXPECT_EQ(outline.frameColor, kOutline);
    EXPECT_EQ(outline.rect, kBarBox);
    EXPECT_EQ(outline.lineWidth, 2);
    EXPECT_EQ(outline.drawMode, kAntialias);
    EXPECT_EQ(outline.clip, CRect(8, 8, 92, 21)) << "the clip grows by the outline width";

    EXPECT_EQ(recorder.getFillColor(), kWhiteCColor);
    EXPECT_EQ(recorder.getFrameColor(), kBlackCColor);
    CRect clip;
    EXPECT_EQ(recorder.getClipRect(clip), recorder.getSurfaceRect());
    EXPECT_FALSE(slider.isDirty());
}

// The second argument alone decides whether a new width marks the slider for redrawing. Widths are
// held in range: -5 becomes 1, and a huge one ends at 64 or less.
TEST(SliderPixels, SetOutlineWidthRedrawsOnlyWhenAsked)
{
    CBMVSlider slider(kBarBox, nullptr, kTag, kOutline, kBar, kBackground, kBarStyle);
    // Clears the flag first, so what is seen next comes from setOutlineWidth alone.
    slider.setDirty(false);
    slider.setOutlineWidth(3, false);
    EXPECT_FALSE(slider.isDirty());
    slider.setOutlineWidth(1, true);
    EXPECT_TRUE(slider.isDirty());
    slider.setOutlineWidth(-5, false);
    EXPECT_EQ(slider.getOutlineWidth(), 1);
    slider.setOutlineWidth(1 << 30, false);
    EXPECT_LE(slider.getOutlineWidth(), 64);
}

TEST(SliderPixels, PicturesAtTheEditorsSizes)
{
    // Mixer strip: a send slider (80 x 9) over a pan slider (32 x 9), at several values.
    ControlCanvas canvas(200, 80, MakeCColor(20, 20, 20, 255));
    const float values[] = {0.0f, 0.3f, 0.5f, 1.0f};
    std::vector<CBMVSlider*> sliders;
    for (int i = 0; i < 4; ++i) {
        // Rows are 18 pixels apart and start at y = 4, 22, 40 and 58, so the last 9-pixel slider
        // ends at 67 of 80.
        const int32_t y = 4 + 18 * i;
        auto* send = new CBMVSlider(CRect(4, y, 84, y + 9), nullptr, 140, kGrey, kGrey, kDark, kBarStyle);
        auto* pan = new CBMVSlider(CRect(100, y, 132, y + 9), nullptr, 141, kGrey, kGrey, kDark, kPanStyle);
        send->setValue(values[i]);
        pan->setValue(values[i]);
        sliders.push_back(send);
        sliders.push_back(pan);
    }
    canvas.clear();
    for (CBMVSlider* s : sliders) {
        // Resets the drawing state before each slider, since all eight share one image.
        canvas.image.restoreDefaults();
        s->draw(&canvas.image);
        // These sliders were never given to a frame, so the loop releases the only reference
        // itself.
        s->forget();
    }
    canvas.image.flush();
    EXPECT_TRUE(canvas.save("bar-sliders.png"));
    // Row 3 holds 1.0 and row 0 holds 0.0; adding 4 to the row's top reaches the middle of the
    // 9-pixel slider.
    EXPECT_EQ(canvas.pixel(50, 4 + 18 * 3 + 4), kGrey) << "full send bar";
    EXPECT_EQ(canvas.pixel(50, 4 + 4), kDark) << "empty send bar";
}

// --- bad input -----------------------------------------------------------------------------

TEST_F(SliderGesture, ValuesFromOutsideAreDrawnClampedAndNeverReportedOutOfRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set;
        CRect bar;
    } const cases[] = {
        {7.0f, {10, 10, 89, 18}}, {-3.0f, {10, 10, 10, 18}}, {inf, {10, 10, 89, 18}},
        {-inf, {10, 10, 10, 18}}, {1e30f, {10, 10, 89, 18}},
    };
    ControlCanvas canvas(100, 30, kCanvas);
    for (const Case& c : cases) {
        CBMVSlider* slider = add(kBarBox);
        slider->setValue(c.set);
        // The bar checked next must still follow the previous value, which shows that NaN did not
        // replace it.
        slider->setValue(nan);  // ignored
        CRect bar;
        slider->getBarRect(bar);
        EXPECT_EQ(bar, c.bar) << c.set;
        canvas.drawOnly(*slider);
        // A step of zero from an out-of-range value is an edge of its own, so it comes before the
        // real step.
        frame->onWheel(CPoint(50, 14), 0.0f, 0);
        frame->onWheel(CPoint(50, 14), 1.0f, 0);
        frame->onMouseDown(CPoint(50, 14), kLButton);
        frame->onMouseMoved(CPoint(5000, 14), kLButton);
        frame->onMouseUp(CPoint(5000, 14), kLButton);
        frame->removeView(slider);
    }
    EXPECT_TRUE(listener.allReportsInUnitRange());
}

TEST_F(SliderGesture, DegenerateBoxesStayDefined)
{
    // Empty, one pixel, two wide, reversed, and a normal size at negative coordinates. Width minus
    // 2 is 0 for the two-wide box and negative for the first two and the reversed one; the drag's
    // divisor, the full width, is 0 for the first. An unguarded division would show as a value
    // that is not finite.
    const CRect boxes[] = {{10, 10, 10, 10}, {10, 10, 11, 11}, {10, 10, 12, 19}, {50, 20, 10, 10}, {-40, -9, -8, 0}};
    ControlCanvas canvas(100, 30, kCanvas);
    for (const CRect& box : boxes) {
        for (int32_t style : {kBarStyle, kPanStyle, int32_t{CBMVSlider::kFromBottom | CBMVSlider::kFromCentre}}) {
            auto* slider = new CBMVSlider(box, &listener, kTag, kOutline, kBar, kBackground, style);
            frame->addView(slider);
            // The extreme coordinates also exercise the subtraction of box edges, where 32-bit
            // arithmetic could overflow.
            for (const CPoint& p : {CPoint(10, 10), CPoint(-1000, 1000), CPoint(INT32_MAX, INT32_MIN)}) {
                slider->onMouseDown(p, kLButton);
                // Halving before adding 3 keeps the test's own arithmetic within 32 bits even for
                // INT32_MAX.
                slider->onMouseMoved(CPoint(p.h / 2 + 3, p.v / 3), kLButton | kShift);
                slider->onMouseUp(p, kLButton);
                EXPECT_TRUE(std::isfinite(slider->getValue()));
            }
            slider->setValue(1.0f);
            canvas.drawOnly(*slider);
            frame->removeView(slider);
        }
    }
    EXPECT_TRUE(listener.allReportsInUnitRange());
    EXPECT_EQ(listener.begins, listener.ends);
}

// Begins and ends must pair for the listener even when mouse events go missing. A second press
// closes the open edit before starting its own, hence two begins and one end at that moment.
TEST_F(SliderGesture, ReleasesNeverSeenStillPairEveryEdit)
{
    CBMVSlider* slider = add(kBarBox);
    slider->onMouseDown(CPoint(30, 14), kLButton);
    slider->onMouseDown(CPoint(40, 14), kLButton);  // the first release was lost
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 1);
    slider->onMouseUp(CPoint(40, 14), kLButton);
    slider->onMouseUp(CPoint(40, 14), kLButton);  // and a release without a press
    EXPECT_EQ(listener.ends, 2);
    // A move without a press moves nothing.
    const float v = slider->getValue();
    slider->onMouseMoved(CPoint(80, 14), kLButton);
    EXPECT_FLOAT_EQ(slider->getValue(), v);
}

TEST_F(SliderGesture, RemovalMidDragEndsTheEdit)
{
    CBMVSlider* slider = add(kBarBox);
    // removeView drops the frame's reference; this one keeps the slider alive for the late release
    // below.
    slider->remember();
    frame->onMouseDown(CPoint(30, 14), kLButton);
    // The slider may never see a release once it is out of the frame, so removal itself has to end
    // the edit. The release that follows must not end it again.
    frame->removeView(slider);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    slider->onMouseUp(CPoint(30, 14), kLButton);
    EXPECT_EQ(listener.ends, 1);
    slider->forget();
}

TEST_F(SliderGesture, WheelStormsKeepTheValueInRange)
{
    CBMVSlider* slider = add(kBarBox);
    // A fixed seed repeats the same sequence on every run, so a failing index can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> notches(-50.0f, 50.0f);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e38f, -1e38f, 1e-38f};
    for (int i = 0; i < 20000; ++i) {
        // Every tenth step takes the next odd distance in turn, 2000 of the 20000 in all; the
        // others are random within 50 notches either way.
        const float distance = i % 10 == 0 ? odd[(i / 10) % 6] : notches(random);
        frame->onWheel(CPoint(50, 14), distance, i % 3 == 0 ? kShift : 0);
        // Written as two comparisons that must both hold, so a NaN fails too. Stopping at the
        // first failure names the step that broke the value.
        ASSERT_TRUE(slider->getValue() >= 0.0f && slider->getValue() <= 1.0f) << i;
    }
    EXPECT_TRUE(listener.allReportsInUnitRange());
    EXPECT_EQ(listener.begins, listener.ends);
}

}  // namespace
