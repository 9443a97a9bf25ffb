// The filter display: mark, band and brackets, what a drag reports, the hidden pointer, and
// input that must not break it.
#include "controls/OstinFilterControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/gui/CFrame.h"
#include "tests/controls/ControlCanvas.h"
#include "tests/controls/ShapeRecorder.h"
#include "tests/controls/TagTrafficListener.h"

namespace {

constexpr int32_t kFeedbackTag = 174;
constexpr int32_t kFreqTag = 175;
constexpr int32_t kWidthTag = 220;

// Left and top are 1 and 2, not zero, so a formula that forgets the offset gives a wrong number: x
// 60 is 59 of 118 pixels in and y 60 is 58 of 116, both exactly half. Right and bottom are
// exclusive, so the last pixel inside is (118, 117).
const CRect kField(1, 2, 119, 118);  // 118 x 116, as in the editor

constexpr CColor kMark{65, 122, 163, 255};
constexpr CColor kBracket{255, 255, 255, 200};
constexpr CColor kCanvas{36, 36, 36, 255};
// The bracket colour over the canvas: 36 + 219 x 200 / 255.
constexpr CColor kBracketOverCanvas{208, 208, 208, 255};

// The pointer is placed far from the event points such as (60, 60), so a release that left it at
// the event point instead of giving this position back would be noticed.
const CPoint kPressScreen(500, 400);

using Reports = std::vector<TagTrafficListener::Report>;

::testing::AssertionResult near(const CColor& actual, const CColor& expected, int tolerance = 2)
{
    // The channels are promoted to int before the subtraction, so a channel darker than expected
    // gives a negative difference and not a wrapped one. Alpha takes no part. The default
    // tolerance accepts 206 to 210 for an expected 208, which leaves room for rounding when
    // colours are blended.
    const bool close = std::abs(actual.red - expected.red) <= tolerance &&
                       std::abs(actual.green - expected.green) <= tolerance &&
                       std::abs(actual.blue - expected.blue) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.red) << ", " << int(actual.green) << ", "
                                         << int(actual.blue) << "), expected (" << int(expected.red) << ", "
                                         << int(expected.green) << ", " << int(expected.blue) << ")";
}

// The caller gets the reference: tests without a frame end with forget(), while a display added to
// a frame is released by that frame. The constructor takes the width tag before the feedback tag,
// and since all three are plain integers a swapped pair would still compile.
OstinFilterControl* makeDisplay(CBMControlListener* listener, const CRect& field = kField)
{
    return new OstinFilterControl(field, listener, kFreqTag, kWidthTag, kFeedbackTag);
}

// The order here is frequency, feedback, width, which differs from the tag order of the
// constructor call in makeDisplay.
void setValues(OstinFilterControl& display, float freq, float feedback, float width)
{
    display.setValueForTag(kFreqTag, freq);
    display.setValueForTag(kFeedbackTag, feedback);
    display.setValueForTag(kWidthTag, width);
}

// --- drawing -------------------------------------------------------------------------------

TEST(FilterDisplayShapes, MarkBandAndBracketsAtTheirPoints)
{
    OstinFilterControl* display = makeDisplay(nullptr);
    setValues(*display, 0.5f, 0.5f, 0.5f);
    ShapeRecorder recorder;
    // Colours that the display does not draw with, so the checks at the end can tell whether
    // draw() put the state of the context back.
    recorder.setFrameColor(kBlackCColor);
    recorder.setFillColor(kWhiteCColor);
    display->draw(&recorder);

    // Centre (60, 59): trunc(118 x 0.5 + 1), trunc(114 x 0.5 + 2); band half length 29.
    ASSERT_EQ(recorder.shapes.size(), 4u);
    // The index is the drawing order: mark, band, left bracket, right bracket. The mark is a
    // hexagon whose first point is repeated to close it, hence seven points. It reaches 4 pixels
    // from the centre to the left, up and down, but 3 to the right.
    const auto& mark = recorder.shapes[0];
    EXPECT_EQ(mark.kind, ShapeRecorder::kPolygon);
    EXPECT_EQ(mark.style, kDrawFilledAndStroked);
    EXPECT_EQ(mark.points, (std::vector<CPoint>{{60, 63}, {56, 61}, {56, 57}, {60, 55}, {63, 57}, {63, 61}, {60, 63}}));
    EXPECT_EQ(mark.fillColor, kMark);
    EXPECT_EQ(mark.frameColor, kMark);
    const auto& band = recorder.shapes[1];
    EXPECT_EQ(band.kind, ShapeRecorder::kLine);
    EXPECT_EQ(band.points, (std::vector<CPoint>{{31, 59}, {89, 59}}));
    EXPECT_EQ(band.frameColor, kMark);
    // The brackets start at the band's ends, 31 and 89, and reach outwards by 6 pixels on the left
    // and 5 on the right. The left one runs upwards and the right one downwards, so a change that
    // keeps the shape but reverses the points fails here.
    const auto& left = recorder.shapes[2];
    const auto& right = recorder.shapes[3];
    EXPECT_EQ(left.kind, ShapeRecorder::kPolyline);
    EXPECT_EQ(left.points, (std::vector<CPoint>{{31, 65}, {25, 62}, {25, 56}, {31, 53}}));
    EXPECT_EQ(right.points, (std::vector<CPoint>{{89, 53}, {94, 56}, {94, 62}, {89, 65}}));
    EXPECT_EQ(left.frameColor, kBracket);
    EXPECT_EQ(right.frameColor, kBracket);
    for (const auto& shape : recorder.shapes) {
        EXPECT_EQ(shape.lineWidth, 2);
        EXPECT_EQ(shape.drawMode, kAntialias);
        EXPECT_EQ(shape.clip, kField);
    }
    EXPECT_EQ(recorder.getFrameColor(), kBlackCColor);
    EXPECT_EQ(recorder.getFillColor(), kWhiteCColor);
    // The shapes were clipped to the field, so this shows that the clip is widened again to the
    // whole surface once the drawing is done.
    CRect clip;
    EXPECT_EQ(recorder.getClipRect(clip), recorder.getSurfaceRect());
    display->forget();
}

// With no width both ends fall on the centre, x 60. The bracket points are those of the half width
// moved inwards by 29: 31 and 25 become 60 and 54 on the left, 89 and 94 become 60 and 65 on the
// right. Without a band the brackets move up to index 1 and 2.
TEST(FilterDisplayShapes, WidthZeroDrawsNoBandAndClosesTheBrackets)
{
    OstinFilterControl* display = makeDisplay(nullptr);
    setValues(*display, 0.5f, 0.5f, 0.0f);
    ShapeRecorder recorder;
    display->draw(&recorder);
    ASSERT_EQ(recorder.shapes.size(), 3u) << "mark and two brackets, no band line";
    EXPECT_EQ(recorder.shapes[1].points, (std::vector<CPoint>{{60, 65}, {54, 62}, {54, 56}, {60, 53}}));
    EXPECT_EQ(recorder.shapes[2].points, (std::vector<CPoint>{{60, 53}, {65, 56}, {65, 62}, {60, 65}}));
    display->forget();
}

struct PixelProbe {
    CPoint at;
    CColor expected;
    const char* what;
};

// Frequency stays at 0.5, so the centre keeps x 60 and its row is trunc(114 x (1 - feedback) + 2):
// row 2 for feedback 1 and row 116 for feedback 0. The factor is 114, two less than the field's
// height, which keeps the centre row inside the field at the lower end. The mark reaches 4 pixels
// further both ways, so the field has to clip it.
TEST(FilterDisplayPixels, FeedbackEndsAndWidthZero)
{
    struct Case {
        float feedback;
        float width;
        std::vector<PixelProbe> probes;
        const char* picture;
    } const cases[] = {
        {1.0f, 0.0f,
         {{{60, 2}, kMark, "centre on the top edge"},
          {{60, 3}, kMark, "mark below the centre"},
          {{60, 1}, kCanvas, "mark clipped above the field"},
          {{54, 3}, kBracketOverCanvas, "left side of the closed hexagon"},
          {{65, 3}, kBracketOverCanvas, "right side of the closed hexagon"},
          {{47, 2}, kCanvas, "no band"},
          {{72, 2}, kCanvas, "no band"}},
         "filter-display-feedback1-width0.png"},
        {0.0f, 0.0f,
         {{{60, 116}, kMark, "centre two pixels above the bottom edge"},
          {{60, 117}, kMark, "mark below the centre"},
          {{60, 118}, kCanvas, "mark clipped below the field"},
          {{54, 116}, kBracketOverCanvas, "left side"},
          {{65, 116}, kBracketOverCanvas, "right side"},
          {{47, 116}, kCanvas, "no band"}},
         "filter-display-feedback0-width0.png"},
        {0.5f, 0.5f,
         {{{60, 59}, kMark, "centre"},
          {{45, 59}, kMark, "band line"},
          {{80, 59}, kMark, "band line"},
          {{45, 56}, kCanvas, "above the band line"},
          {{25, 59}, kBracketOverCanvas, "left bracket"},
          {{94, 59}, kBracketOverCanvas, "right bracket"},
          {{27, 59}, kCanvas, "inside the left bracket, before the band"},
          {{97, 59}, kCanvas, "outside the right bracket"}},
         "filter-display-half.png"},
        {0.3f, 1.0f,
         {{{60, 81}, kMark, "centre"},  // trunc(114 x 0.7 + 2)
          {{3, 81}, kMark, "band line across the whole field"},
          {{117, 81}, kMark, "band line across the whole field"},
          {{0, 81}, kCanvas, "band clipped at the field's left"},
          {{119, 81}, kCanvas, "band clipped at the field's right"}},
         "filter-display-width1.png"},
    };
    // The canvas is larger than the field on each side: column 0, column 119, rows 0 and 1, and
    // rows 118 and 119 lie outside it. The clipping probes read their pixels there.
    ControlCanvas canvas(120, 120, kCanvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        OstinFilterControl* display = makeDisplay(nullptr);
        setValues(*display, 0.5f, c.feedback, c.width);
        canvas.drawOnly(*display);
        EXPECT_TRUE(canvas.save(c.picture));
        for (const PixelProbe& p : c.probes)
            EXPECT_TRUE(near(canvas.pixel(p.at.h, p.at.v), p.expected)) << p.what << " at " << p.at.h << "," << p.at.v;
        display->forget();
    }
}

// At frequency 0 the centre is trunc(118 x 0 + 1) = 1, the first column of the field. At 1 it is
// 119, one past the last column, so just the left part of the mark shows, and column 117 lies in
// it. The pixels outside are compared exactly, because no blending may reach them.
TEST(FilterDisplayPixels, FrequencyEndsKeepTheMarkInsideTheField)
{
    ControlCanvas canvas(120, 120, kCanvas);
    OstinFilterControl* display = makeDisplay(nullptr);
    setValues(*display, 0.0f, 0.5f, 0.0f);
    canvas.drawOnly(*display);
    EXPECT_TRUE(canvas.save("filter-display-freq0.png"));
    EXPECT_TRUE(near(canvas.pixel(1, 59), kMark));
    EXPECT_EQ(canvas.pixel(0, 59), kCanvas);
    setValues(*display, 1.0f, 0.5f, 0.0f);
    canvas.drawOnly(*display);
    EXPECT_TRUE(canvas.save("filter-display-freq1.png"));
    EXPECT_TRUE(near(canvas.pixel(117, 59), kMark));
    EXPECT_EQ(canvas.pixel(119, 59), kCanvas);
    display->forget();
}

// --- values and tags -----------------------------------------------------------------------

TEST(FilterDisplayValues, TagsCarryTheirValuesClampedAndNaNIsIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The value 1e-45f becomes the smallest positive float. It is in range and must come back
    // unchanged, not rounded to 0.
    struct Case {
        float set;
        float expected;  // after 0.4 was stored
    } const cases[] = {{0.7f, 0.7f}, {7.0f, 1.0f}, {-3.0f, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {nan, 0.4f}, {1e-45f, 1e-45f}};
    OstinFilterControl* display = makeDisplay(nullptr);
    ControlCanvas canvas(120, 120, kCanvas);
    for (int32_t tag : {kFreqTag, kWidthTag, kFeedbackTag}) {
        for (const Case& c : cases) {
            // Storing 0.4 first gives NaN a known value to leave in place, and keeps the result of
            // the previous case from passing as the result of this one.
            display->setValueForTag(tag, 0.4f);
            display->setValueForTag(tag, c.set);
            EXPECT_EQ(display->getTagValue(tag), c.expected) << "tag " << tag << " set " << c.set;
            canvas.drawOnly(*display);
        }
    }
    // A tag the display does not own reads as 0.
    EXPECT_EQ(display->getTagValue(12345), 0.0f);
    display->forget();
}

TEST(FilterDisplayValues, OnlyAChangedValueMarksItDirty)
{
    OstinFilterControl* display = makeDisplay(nullptr);
    // The flag is cleared first so that what follows is the sole cause of a change. A new display
    // holds feedback 1, frequency 0 and width 0, so setting feedback to 1 changes nothing.
    display->setDirty(false);
    display->setValueForTag(kFeedbackTag, 1.0f);  // already 1
    EXPECT_FALSE(display->isDirty());
    display->setValueForTag(12345, 0.3f);
    EXPECT_FALSE(display->isDirty());
    // The 0.3 sent to the unknown tag must not land in the frequency, whose tag is also the
    // toolkit tag of the control.
    EXPECT_EQ(display->getTagValue(kFreqTag), 0.0f);
    display->setValueForTag(kWidthTag, 0.3f);
    EXPECT_TRUE(display->isDirty());
    display->forget();
}

TEST(FilterDisplayValues, CollectTagsAndTypeNames)
{
    OstinFilterControl* display = makeDisplay(nullptr);
    EXPECT_EQ(display->collectTags(), (std::set<int32_t>{kFeedbackTag, kFreqTag, kWidthTag}));
    EXPECT_EQ(display->getTag(), kFreqTag) << "the toolkit tag is the frequency's";
    for (const char* name : {"OstinFilterControl", "Kestrel3FilterControl", "CBMControl", "CControl", "CView"})
        EXPECT_TRUE(display->isTypeOf(name)) << name;
    for (const char* name : {"CBMVSlider", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(display->isTypeOf(name));
    display->forget();

    // A tag of -1 is left out of the collected set, so two tags remain.
    auto* partial = new OstinFilterControl(kField, nullptr, kFreqTag, -1, kFeedbackTag);
    EXPECT_EQ(partial->collectTags(), (std::set<int32_t>{kFeedbackTag, kFreqTag}));
    partial->forget();
}

// --- gestures ------------------------------------------------------------------------------

class FilterGesture : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so the listener exists before the
    // display receives its address. After addView() the frame holds the display's reference, and
    // the fixture must not forget the display itself.
    FilterGesture() : frame(new CFrame(CRect(0, 0, 120, 120), nullptr, nullptr)), display(makeDisplay(&listener))
    {
        frame->addView(display);
        frame->setPointerPosition(kPressScreen);
    }
    // The body runs before the members are destroyed, so the listener is still alive while the
    // frame lets go of the display.
    ~FilterGesture() override { frame->forget(); }

    // Until a test calls this, a report changes nothing in the display. Afterwards the listener
    // writes each reported value back into it, as a host that accepts the change would.
    void echo() { listener.echoInto = display; }
    CPoint pointer() const
    {
        CPoint p;
        frame->getPointerPosition(p);
        return p;
    }

    TagTrafficListener listener;
    CFrame* frame;
    OstinFilterControl* display;
};

TEST_F(FilterGesture, PressJumpsToThePointAndTheValuesComeBackByEcho)
{
    frame->onMouseDown(CPoint(60, 60), kLButton);
    // (60 - 1) / 118 and 1 - (60 - 2) / 116.
    EXPECT_EQ(listener.take(), (Reports{{kFreqTag, 0.5f}, {kFeedbackTag, 0.5f}}));
    EXPECT_EQ(display->getTagValue(kFreqTag), 0.0f) << "the control waits for the echo";
    EXPECT_EQ(display->getTagValue(kFeedbackTag), 1.0f);
    frame->onMouseUp(CPoint(60, 60), kLButton);

    // The first press left the stored values at 0 and 1, so this one starts from the same state
    // and differs by the echo alone. Begin and end are counted over both clicks.
    echo();
    frame->onMouseDown(CPoint(60, 60), kLButton);
    frame->onMouseUp(CPoint(60, 60), kLButton);
    EXPECT_EQ(display->getTagValue(kFreqTag), 0.5f);
    EXPECT_EQ(display->getTagValue(kFeedbackTag), 0.5f);
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 2);
}

// Row 31 gives 1 - (31 - 2) / 116 = 0.75 and column 90 gives (90 - 1) / 118. Positions are
// absolute, not relative to the press: moving to (90, 60) with Ctrl reports width 0.5 although the
// height did not change, because the stored width was 0. Without Ctrl the same move finds feedback
// already at 0.5 and reports frequency alone. Shift makes no difference.
TEST_F(FilterGesture, CtrlSendsVerticalMotionToTheWidth)
{
    struct Case {
        CPoint to;
        int32_t buttons;
        Reports expected;
    } const cases[] = {
        {{60, 31}, kLButton, {{kFeedbackTag, 0.75f}}},
        {{60, 31}, kLButton | kShift, {{kFeedbackTag, 0.75f}}},
        {{60, 31}, kLButton | kControl, {{kWidthTag, 0.75f}}},
        {{60, 31}, kLButton | kControl | kShift, {{kWidthTag, 0.75f}}},
        {{90, 60}, kLButton, {{kFreqTag, 89.0f / 118.0f}}},
        {{90, 60}, kLButton | kControl, {{kFreqTag, 89.0f / 118.0f}, {kWidthTag, 0.5f}}},
        {{90, 31}, kLButton | kControl, {{kFreqTag, 89.0f / 118.0f}, {kWidthTag, 0.75f}}},
    };
    echo();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.h) + "," + std::to_string(c.to.v) + " buttons " + std::to_string(c.buttons));
        // The echo stored the results of the previous case, so the start is set again. The press
        // at (60, 60) then matches the stored 0.5 and 0.5.
        setValues(*display, 0.5f, 0.5f, 0.0f);
        frame->onMouseDown(CPoint(60, 60), kLButton);
        // Drops whatever the press reported, so that the next take() holds the reports of the move
        // alone.
        listener.take();
        frame->onMouseMoved(c.to, c.buttons);
        EXPECT_EQ(listener.take(), c.expected);
        frame->onMouseUp(c.to, c.buttons);
        // What Ctrl does not address stays.
        if ((c.buttons & kControl) != 0)
            EXPECT_EQ(display->getTagValue(kFeedbackTag), 0.5f);
        else
            EXPECT_EQ(display->getTagValue(kWidthTag), 0.0f);
    }
}

TEST_F(FilterGesture, DragsPastTheEdgesClampAndRepeatNothing)
{
    // The steps build on each other, and the expected lists hold the values that differ from those
    // stored before. The corner (119, 2) gives (119 - 1) / 118 = 1 and 1 - 0 / 116 = 1, and (1,
    // 118) gives 0 and 0, so the field's own edges yield the same values as points far beyond
    // them.
    struct Step {
        CPoint to;
        int32_t buttons;
        Reports expected;
    } const steps[] = {
        {{500, -500}, kLButton, {{kFreqTag, 1.0f}, {kFeedbackTag, 1.0f}}},
        {{600, -600}, kLButton, {}},
        {{119, 2}, kLButton, {}},
        {{-50, 500}, kLButton, {{kFreqTag, 0.0f}, {kFeedbackTag, 0.0f}}},
        {{-80, 900}, kLButton, {}},
        {{1, 118}, kLButton, {}},
        {{60, -100}, kLButton | kControl, {{kFreqTag, 0.5f}, {kWidthTag, 1.0f}}},
        {{60, -200}, kLButton | kControl, {}},
        {{60, 1000}, kLButton | kControl, {{kWidthTag, 0.0f}}},
        {{60, 1000}, kLButton | kControl, {}},
        {{60, 1000}, kMButton, {}},  // the left button was let go: the move handler stops
    };
    echo();
    frame->onMouseDown(CPoint(60, 60), kLButton);
    listener.take();
    for (const Step& s : steps)
        EXPECT_EQ(listener.take(), (frame->onMouseMoved(s.to, s.buttons), s.expected))
            << "to " << s.to.h << "," << s.to.v;
    frame->onMouseUp(CPoint(60, 1000), kLButton);
    EXPECT_TRUE(listener.allReportsInUnitRange());
}

TEST_F(FilterGesture, WithoutAnEchoTheShownValuesStay)
{
    // Each of the three values is aimed at something new: the press at 0.5 and 0.5, the move at
    // frequency 99 / 118 and width 1 - 18 / 116. None of it may appear in the display without an
    // echo.
    frame->onMouseDown(CPoint(60, 60), kLButton);
    frame->onMouseMoved(CPoint(100, 20), kLButton | kControl);
    frame->onMouseUp(CPoint(100, 20), kLButton);
    EXPECT_EQ(display->getTagValue(kFreqTag), 0.0f);
    EXPECT_EQ(display->getTagValue(kWidthTag), 0.0f);
    EXPECT_EQ(display->getTagValue(kFeedbackTag), 1.0f);
}

TEST_F(FilterGesture, EveryButtonHidesThePointerAndTheReleaseShowsItWhereItWas)
{
    struct Case {
        int32_t buttons;
        size_t reports;
    } const cases[] = {
        {kRButton, 0}, {kMButton, 0}, {kRButton | kShift, 0}, {kLButton, 2}, {kLButton | kControl, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons));
        // A fresh listener sets the counts back to zero. Assigning to the member keeps its
        // address, which the display was given when it was made.
        listener = TagTrafficListener();
        frame->setPointerPosition(kPressScreen);
        frame->onMouseDown(CPoint(60, 60), c.buttons);
        EXPECT_TRUE(frame->isPointerHidden());
        frame->onMouseMoved(CPoint(20, 100), c.buttons);
        EXPECT_TRUE(frame->isPointerHidden());
        frame->onMouseUp(CPoint(20, 100), c.buttons);
        EXPECT_FALSE(frame->isPointerHidden());
        // No echo, so the handle did not move: the pointer is back at the press.
        EXPECT_EQ(pointer(), kPressScreen);
        EXPECT_EQ(listener.reports.size(), c.reports * 2) << "press and move each report";
        EXPECT_EQ(listener.begins, 1);
        EXPECT_EQ(listener.ends, 1);
    }
    EXPECT_EQ(display->getTagValue(kFreqTag), 0.0f);
    EXPECT_EQ(display->getTagValue(kFeedbackTag), 1.0f);
}

TEST_F(FilterGesture, RightButtonPressIsOfferedToTheEditorFirst)
{
    frame->onMouseDown(CPoint(60, 60), kRButton);
    EXPECT_EQ(listener.modifierClicks, (std::vector<int32_t>{kRButton}));
    frame->onMouseUp(CPoint(60, 60), kRButton);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(FilterGesture, ReleaseMovesThePointerAsFarAsTheHandleMovedInTheDrag)
{
    echo();
    // A click alone: the values jump to the point, the pointer comes back where it was.
    frame->onMouseDown(CPoint(60, 60), kLButton);
    // The shift is measured from where the handle stands once the press has been echoed. The jump
    // from frequency 0 to 0.5 belongs to the press and must not move the pointer.
    frame->onMouseUp(CPoint(60, 60), kLButton);
    EXPECT_EQ(pointer(), kPressScreen);

    // Handle (1 + trunc(112 f + 3), 118 - trunc(110 w - 3)): from f 0.5, w 0 at the press
    // (60, 121) to f 89/118, w 0.75 (88, 39).
    frame->onMouseDown(CPoint(60, 60), kLButton);
    // Frequency 89 / 118 gives trunc(87.47) = 87, so x is 88; width 0.75 gives trunc(79.5) = 79,
    // so y is 39. Against (60, 121) that is 28 to the right and 82 up.
    frame->onMouseMoved(CPoint(90, 31), kLButton | kControl);
    frame->onMouseUp(CPoint(90, 31), kLButton | kControl);
    EXPECT_EQ(pointer(), CPoint(500 + 28, 400 - 82));

    // Feedback does not move the handle: the pointer comes back at the pressed height.
    frame->setPointerPosition(kPressScreen);
    // The stored frequency is still 89 / 118, and this press at x 88 changes it to 87 / 118. The
    // handle moves from x 88 to 86 before the drag starts, and this too must stay out of the
    // pointer's shift.
    frame->onMouseDown(CPoint(88, 60), kLButton);
    frame->onMouseMoved(CPoint(88, 10), kLButton);
    frame->onMouseUp(CPoint(88, 10), kLButton);
    EXPECT_EQ(pointer(), kPressScreen);
    EXPECT_FALSE(frame->isPointerHidden());
}

// --- bad input -----------------------------------------------------------------------------

TEST_F(FilterGesture, ReleasesNeverSeenAndRemovalMidPressGiveThePointerBack)
{
    display->onMouseDown(CPoint(60, 60), kLButton);
    // A second press closes the gesture left open by the first before it opens its own, which
    // gives two begins and one end. The calls go straight to the display, so the frame's routing
    // plays no part.
    display->onMouseDown(CPoint(70, 60), kLButton);  // the first release was lost
    EXPECT_TRUE(frame->isPointerHidden());
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 1);
    display->onMouseUp(CPoint(70, 60), kLButton);
    display->onMouseUp(CPoint(70, 60), kLButton);  // and one too many
    EXPECT_FALSE(frame->isPointerHidden());
    EXPECT_EQ(listener.ends, 2);
    EXPECT_EQ(pointer(), kPressScreen);

    // Taken out of the frame while pressed: the pointer and the edit are given back at once.
    display->remember();
    frame->onMouseDown(CPoint(60, 60), kRButton);
    ASSERT_TRUE(frame->isPointerHidden());
    frame->removeView(display);
    EXPECT_FALSE(frame->isPointerHidden());
    EXPECT_EQ(listener.begins, listener.ends);
    // The extra reference keeps the display alive after the frame has dropped its own, so this
    // late release can still be sent. It must not end the edit a second time. The forget() below
    // gives the extra reference back.
    display->onMouseUp(CPoint(60, 60), kRButton);
    EXPECT_EQ(listener.begins, listener.ends);
    display->forget();
}

TEST_F(FilterGesture, ValuesSetFromOutsideNeverBreakDrawingOrReports)
{
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 2.0f, -0.5f};
    ControlCanvas canvas(120, 120, kCanvas);
    for (float v : odd) {
        // This sets the toolkit's single value without naming a tag, a second way in besides
        // setValueForTag(). Tags 0 and -1 in the loop below belong to none of the display's
        // values.
        display->setValue(v);
        for (int32_t tag : {kFreqTag, kWidthTag, kFeedbackTag, 0, -1})
            display->setValueForTag(tag, v);
        canvas.drawOnly(*display);
        frame->idle();
        frame->onMouseDown(CPoint(60, 60), kLButton);
        frame->onMouseMoved(CPoint(200, -200), kLButton | kControl);
        frame->onMouseUp(CPoint(200, -200), kLButton);
        for (int32_t tag : {kFreqTag, kWidthTag, kFeedbackTag}) {
            // Comparisons with NaN are false, so a stored NaN fails this check just as a value out
            // of range does.
            const float shown = display->getTagValue(tag);
            EXPECT_TRUE(shown >= 0.0f && shown <= 1.0f) << tag << " after " << v;
        }
    }
    EXPECT_TRUE(listener.allReportsInUnitRange());
    EXPECT_FALSE(frame->isPointerHidden());
}

TEST(FilterDisplayBadInput, DegenerateFieldsStayDefined)
{
    // In order: an empty field, a single pixel, one with its edges swapped, one wholly left of and
    // above the frame, and one a single pixel wide but taller than the frame. Zero width or height
    // matters because a press divides by the field's size.
    const CRect fields[] = {{10, 10, 10, 10}, {10, 10, 11, 11}, {50, 40, 10, 10}, {-30, -20, -5, -1}, {0, 0, 1, 400}};
    TagTrafficListener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 120), nullptr, nullptr);
    ControlCanvas canvas(120, 120, kCanvas);
    frame->setPointerPosition(kPressScreen);
    for (const CRect& field : fields) {
        OstinFilterControl* display = makeDisplay(&listener, field);
        frame->addView(display);
        // The echo target has to follow the display of this round, since the one before it has
        // left the frame.
        listener.echoInto = display;
        for (const CPoint& p : {CPoint(10, 10), CPoint(-1000, 1000), CPoint(INT32_MAX, INT32_MIN)}) {
            display->onMouseDown(p, kLButton);
            // Halving first keeps the sum in range: 2147483647 / 2 + 1 is 1073741824, whereas
            // adding 1 to INT32_MAX would overflow.
            display->onMouseMoved(CPoint(p.h / 2 + 1, p.v / 3), kLButton | kControl);
            display->onMouseUp(p, kLButton);
            canvas.drawOnly(*display);
        }
        EXPECT_FALSE(frame->isPointerHidden());
        frame->removeView(display);
    }
    EXPECT_TRUE(listener.allReportsInUnitRange());
    EXPECT_EQ(listener.begins, listener.ends);
    frame->forget();
}

TEST(FilterDisplayBadInput, TheBareBaseLeavesNoPointerHidden)
{
    // Without a move handler of its own the base takes no release, so its press ends at once.
    TagTrafficListener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 120), nullptr, nullptr);
    auto* base = new Kestrel3FilterControl(kField, &listener, kFreqTag, kWidthTag);
    frame->addView(base);
    frame->onMouseDown(CPoint(60, 60), kLButton);
    EXPECT_FALSE(frame->isPointerHidden());
    EXPECT_FALSE(base->isPressed());
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(listener.reports.empty());
    // The base collects two tags; the feedback tag comes with OstinFilterControl.
    EXPECT_EQ(base->collectTags(), (std::set<int32_t>{kFreqTag, kWidthTag}));
    frame->forget();
}

TEST_F(FilterGesture, WheelStormsAreIgnored)
{
    // The seed is fixed, so a failing run can be repeated. Each seventh notch count, starting with
    // the first, is NaN, and the others reach up to a million either way.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> notches(-1e6f, 1e6f);
    for (int i = 0; i < 5000; ++i)
        frame->onWheel(CPoint(60, 60), i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : notches(random), kShift);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(display->getTagValue(kFeedbackTag), 1.0f);
}

TEST(FilterDisplayPixels, PictureOfADragInProgress)
{
    // The editor's field at its place in a darker surround, three states side by side.
    ControlCanvas canvas(3 * 124, 120, MakeCColor(20, 20, 20, 255));
    canvas.clear();
    const struct {
        float freq, feedback, width;
    } states[] = {{0.2f, 0.8f, 0.1f}, {0.5f, 0.5f, 0.0f}, {0.75f, 0.25f, 0.6f}};
    for (int i = 0; i < 3; ++i) {
        // The fields start at x 2, 126 and 250 and are 118 wide, so the last one ends at 368 on a
        // canvas 372 wide.
        const CRect field(2 + 124 * i, 2, 2 + 124 * i + 118, 118);
        canvas.image.restoreDefaults();
        canvas.image.setFillColor(kCanvas);
        canvas.image.drawRect(field, kDrawFilled);
        OstinFilterControl* display = makeDisplay(nullptr, field);
        setValues(*display, states[i].freq, states[i].feedback, states[i].width);
        // Drawn straight onto the shared image so that the three states end up side by side in one
        // picture.
        display->draw(&canvas.image);
        display->forget();
    }
    canvas.image.flush();
    EXPECT_TRUE(canvas.save("filter-display-states.png"));
}

}  // namespace
