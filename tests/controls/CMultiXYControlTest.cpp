// The XY pads: handle placement, grab order, drags that clamp and report, echoes and gestures.
#include "controls/CVMultiXYControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ControlOnFrame.h"
#include "controls/CVSliderHandle.h"

namespace {

// Sends mouse events to a pad of 99 by 49 pixels and checks the handle's rectangle, the values it
// holds and the events that reach the listener. Values arrive either from outside through
// setValueForTag, which logs nothing, or from a drag, which reports the axes that changed. The
// 9-pixel handle leaves 90 by 40 pixels of travel, so the expected drag values are pixel counts
// divided by 90 or 40. A second pad with overlapping handles shows which of them a press takes.
constexpr int32_t kXTag = 198;
constexpr int32_t kYTag = 199;
// The FM pad's size in the editor, placed away from the frame's origin.
const CRect kPadRect(20, 15, 119, 64);

class XYPad : public ControlOnFrame {
protected:
    // By the time this body runs, the base class has its frame and the nullptr initializer of pad
    // is done, so the assignment lasts. place also empties the log.
    XYPad() { pad = place(new CVMultiXYControl(kPadRect, &traffic, kXTag, kYTag)); }

    void setValues(float x, float y)
    {
        pad->setValueForTag(kXTag, x);
        pad->setValueForTag(kYTag, y);
    }
    CRect handleRect() const
    {
        CRect rect;
        pad->getHandleRect(pad->findHandle(kXTag), rect);
        return rect;
    }
    CPoint handleCenter() const
    {
        CPoint center;
        pad->getHandleCenter(pad->findHandle(kXTag), center);
        return center;
    }

    CVMultiXYControl* pad = nullptr;
};

TEST_F(XYPad, IdentityTagsAndTravel)
{
    EXPECT_EQ(pad->getTag(), kXTag + 500);
    EXPECT_EQ(pad->collectTags(), (std::set<int32_t>{kXTag, kYTag}));
    for (const char* name : {"CMultiXYControl", "CBMControl", "CControl", "CView"})
        EXPECT_TRUE(pad->isTypeOf(name)) << name;
    EXPECT_FALSE(pad->isTypeOf("CEGControl"));
    EXPECT_EQ(pad->findHandle(kXTag)->width(), 9);
    EXPECT_EQ(pad->findHandle(kXTag)->height(), 9);
    EXPECT_EQ(pad->xTravel(), 90);
    EXPECT_EQ(pad->yTravel(), 40);
}

TEST_F(XYPad, HandlePlacementCoversThePadCornerToCorner)
{
    // x counts from the left and y from the bottom, so the top edge is 15 + (1 - y) * 40. A y of
    // 0.75 gives 15 + 10 = 25.
    struct Case {
        float x, y;
        CRect expected;
    } const cases[] = {
        {0.0f, 1.0f, CRect(20, 15, 29, 24)},    // top left
        {1.0f, 1.0f, CRect(110, 15, 119, 24)},  // right edge meets the pad's right edge
        {0.0f, 0.0f, CRect(20, 55, 29, 64)},    // bottom meets bottom
        {1.0f, 0.0f, CRect(110, 55, 119, 64)},
        {0.5f, 0.5f, CRect(65, 35, 74, 44)},
        {0.25f, 0.75f, CRect(42, 25, 51, 34)},  // 22.5 and 10 pixels, truncated
    };
    for (const Case& c : cases) {
        setValues(c.x, c.y);
        EXPECT_EQ(handleRect(), c.expected) << c.x << ", " << c.y;
    }
    setValues(0.5f, 0.5f);
    EXPECT_EQ(handleCenter(), CPoint(69, 39));
}

TEST_F(XYPad, PressGrabsOnEveryEdgeOfTheHandleAndNowhereElse)
{
    setValues(0.5f, 0.5f);  // handle (65, 35, 74, 44)
    // The right and bottom edges belong to the handle: 74 and 44 grab, 75 and 45 miss. A press
    // elsewhere on the pad must not pull the handle over.
    struct Case {
        int32_t x, y;
        bool grabs;
    } const cases[] = {
        {65, 35, true},  {74, 44, true},  {74, 35, true},  {65, 44, true},  {69, 39, true},
        {64, 39, false}, {75, 39, false}, {69, 34, false}, {69, 45, false}, {30, 60, false},
    };
    for (const Case& c : cases) {
        traffic.clear();
        press(c.x, c.y);
        EXPECT_EQ(pad->getActiveHandle() != nullptr, c.grabs) << c.x << ", " << c.y;
        release(c.x, c.y);
        EXPECT_EQ(traffic.only(TagEvent::kGestureBegin).size(), c.grabs ? 2u : 0u);
    }
}

TEST_F(XYPad, OnlyTheLeftButtonGrabs)
{
    setValues(0.5f, 0.5f);
    for (int32_t buttons : {0, int32_t(kMButton), int32_t(kRButton)}) {
        press(69, 39, buttons);
        EXPECT_EQ(pad->getActiveHandle(), nullptr) << buttons;
        EXPECT_TRUE(traffic.events.empty());
    }
}

TEST_F(XYPad, GestureOpensBothAxesAndFocusesThePad)
{
    setValues(0.5f, 0.5f);
    press(69, 39);
    EXPECT_EQ(frame->getFocusView(), pad);
    moveTo(79, 39);
    release(79, 39);
    // Ten pixels added to 45 make 55 of 90. y stays put, so its gesture opens and closes without a
    // report.
    const std::vector<TagEvent> expected = {
        listenerBegin(), gestureBegin(kXTag), gestureBegin(kYTag),
        report(kXTag, 55.0f / 90.0f),
        gestureEnd(kXTag), gestureEnd(kYTag), listenerEnd(),
    };
    EXPECT_EQ(traffic.events, expected);
}

TEST_F(XYPad, AnOffCentreGrabMovesTheHandleByThePointersMotion)
{
    setValues(0.5f, 0.5f);  // handle left edge at 45 pixels of travel
    press(66, 42);          // one pixel inside the left edge, near the bottom
    // x goes from 45 to 54 pixels, and the distance from the top from 20 to 16, which is y 0.6. If
    // the press centred the handle on the pointer, both results would differ.
    moveTo(66 + 9, 42 - 4);
    release(66 + 9, 42 - 4);
    const std::vector<TagEvent> expected = {report(kXTag, 54.0f / 90.0f), report(kYTag, 1.0f - 16.0f / 40.0f)};
    EXPECT_EQ(traffic.reports(), expected);
}

TEST_F(XYPad, APressThatDoesNotMoveChangesNothing)
{
    // Off the pixel grid: reading the handle back from pixels would snap both values.
    setValues(0.3333f, 0.6789f);
    // 0.3333 of 90 is 29.997, drawn at pixel 29. Read back, that would become 29 / 90, about
    // 0.3222, so the press must keep the stored value.
    const CPoint c = handleCenter();
    press(c.h, c.v);
    release(c.h, c.v);
    EXPECT_TRUE(traffic.reports().empty());
    EXPECT_FLOAT_EQ(pad->findHandle(kXTag)->getX(), 0.3333f);
}

TEST_F(XYPad, AStraightDragReportsOnlyItsOwnAxis)
{
    struct Case {
        int32_t dx, dy;
        int32_t reportedTag;
    } const cases[] = {{25, 0, kXTag}, {-25, 0, kXTag}, {0, 12, kYTag}, {0, -12, kYTag}};
    for (const Case& c : cases) {
        // Off the pixel grid again, so a vertical drag that recomputed x from its pixel would
        // change it and report the wrong tag.
        setValues(0.3333f, 0.6789f);
        traffic.clear();
        const CPoint center = handleCenter();
        drag(center.h, center.v, c.dx, c.dy);
        const std::vector<TagEvent> reports = traffic.reports();
        ASSERT_FALSE(reports.empty()) << c.dx << ", " << c.dy;
        for (const TagEvent& e : reports)
            EXPECT_EQ(e.tag, c.reportedTag) << c.dx << ", " << c.dy;
    }
}

TEST_F(XYPad, DraggingPastAnEdgePinsTheValueAndFallsSilent)
{
    struct Case {
        int32_t dx, dy;
        int32_t tag;
        float edge;
    } const cases[] = {
        {300, 0, kXTag, 1.0f}, {-300, 0, kXTag, 0.0f}, {0, -200, kYTag, 1.0f}, {0, 200, kYTag, 0.0f}};
    for (const Case& c : cases) {
        setValues(0.5f, 0.5f);
        traffic.clear();
        // Pixel by pixel, far beyond the pad: one report per pixel of travel up to the edge,
        // the edge itself once, then silence.
        drag(69, 39, c.dx, c.dy);
        const std::vector<TagEvent> reports = traffic.reports();
        // The handle starts midway, 45 pixels from either side and 20 from top and bottom. The
        // moves left over, 255 of 300 when going sideways, must add no report.
        ASSERT_EQ(reports.size(), c.dx != 0 ? 45u : 20u) << c.dx << ", " << c.dy;
        EXPECT_EQ(reports.back(), report(c.tag, c.edge));
        for (size_t i = 1; i < reports.size(); ++i)
            ASSERT_EQ(reports[i].value > reports[i - 1].value, c.edge == 1.0f) << i;
        EXPECT_EQ(pad->findHandle(kXTag)->getValue(c.tag), c.edge);
    }
}

TEST_F(XYPad, TheEchoOfADragChangesNothing)
{
    traffic.echoTo = pad;
    setValues(0.5f, 0.5f);
    press(69, 39);
    moveTo(80, 30);
    const CRect moved = handleRect();
    moveTo(80, 30);  // the echoes are in; the same place again sends nothing
    release(80, 30);
    // Both reports come from the first move, 11 pixels right and 9 up, which takes the handle from
    // (65, 35) to (76, 26).
    EXPECT_EQ(traffic.reports().size(), 2u);
    EXPECT_EQ(handleRect(), moved);
    EXPECT_EQ(moved, CRect(76, 26, 85, 35));
}

TEST_F(XYPad, SetValueForTagMovesOnlyOnAChangeOfItsOwnTags)
{
    setValues(0.5f, 0.5f);
    frame->idle();
    // The rows build on each other, so x stays at 0.75 until the 7 raises it to 1. NaN needs care
    // because it compares unequal to everything and could pass for a change.
    struct Case {
        int32_t tag;
        float value;
        bool dirties;
        float x, y;  // the handle's values afterwards
    } const cases[] = {
        {kXTag, 0.5f, false, 0.5f, 0.5f},        // unchanged
        {200, 0.9f, false, 0.5f, 0.5f},          // a tag the pad does not carry
        {-1, 0.9f, false, 0.5f, 0.5f},           // no parameter
        {kXTag, NAN, false, 0.5f, 0.5f},         // not a number
        {kXTag, 0.75f, true, 0.75f, 0.5f},
        {kYTag, 0.25f, true, 0.75f, 0.25f},
        {kXTag, 7.0f, true, 1.0f, 0.25f},        // held in range
        {kYTag, -INFINITY, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        pad->setValueForTag(c.tag, c.value);
        EXPECT_EQ(pad->isDirty(), c.dirties) << c.tag << " " << c.value;
        EXPECT_EQ(pad->findHandle(kXTag)->getValue(kXTag), c.x);
        EXPECT_EQ(pad->findHandle(kXTag)->getValue(kYTag), c.y);
        frame->idle();
    }
    EXPECT_TRUE(kPadRect.rectInside(handleRect()));
}

// A pad with several handles, to see which one a press takes.
class StackedPad : public CMultiXYControl {
public:
    StackedPad(const CRect& rect, CBMControlListener* owner) : CMultiXYControl(rect, owner, 0) {}
    // Adds a handle without value tags, which reports only that it is pressed. Its place is
    // therefore set directly, with y turned over because setYInv counts from the top.
    void add(int32_t pressedTag, float x, float y)
    {
        auto handle = std::make_unique<CVSliderHandle>(-1, -1, pressedTag);
        handle->setSize(10);
        handle->setX(x);
        handle->setYInv(1.0f - y);
        addHandle(std::move(handle));
    }
};

TEST_F(XYPad, WhereHandlesOverlapTheLaterOneIsGrabbedAndPressedReported)
{
    auto* stacked = new StackedPad(CRect(0, 0, 110, 60), &traffic);
    // The stacked pad overlaps the fixture's pad, which is taken off so that it cannot receive the
    // presses.
    frame->removeView(pad);
    place(stacked);
    stacked->add(1, 0.0f, 1.0f);   // box (0, 0, 10, 10)
    stacked->add(2, 0.05f, 1.0f);  // box (5, 0, 15, 10)
    stacked->add(3, 0.05f, 1.0f);  // exactly on top of the second
    // (7, 5) lies in all three boxes and goes to the handle added last, while (2, 5) lies in the
    // first alone. (15, 10) is the corner shared by the second and third, and the third wins
    // again.
    struct Case {
        int32_t x, y;
        int32_t pressedTag;
    } const cases[] = {{2, 5, 1}, {7, 5, 3}, {12, 5, 3}, {15, 10, 3}};
    for (const Case& c : cases) {
        traffic.clear();
        press(c.x, c.y);
        release(c.x, c.y);
        // 1 on the press and 0 on the release, with no x or y report beside them.
        const std::vector<TagEvent> expected = {report(c.pressedTag, 1.0f), report(c.pressedTag, 0.0f)};
        EXPECT_EQ(traffic.reports(), expected) << c.x << ", " << c.y;
    }
    EXPECT_EQ(stacked->collectTags(), (std::set<int32_t>{1, 2, 3}));
}

TEST_F(XYPad, APadDragMarksOnlyThePadForRedrawing)
{
    traffic.echoTo = pad;
    setValues(0.5f, 0.5f);
    frame->idle();
    ASSERT_TRUE(frame->getInvalidRects().empty());
    press(69, 39);
    // Moves both axes at once, yet one rectangle is expected: the whole pad, not the handle's old
    // and new places.
    moveTo(75, 30);
    const std::vector<CRect> expected = {kPadRect};
    EXPECT_EQ(frame->getInvalidRects(), expected);
    release(75, 30);
}

TEST_F(XYPad, TheHandleIsAWhiteRingAndNothingElseIsDrawn)
{
    setValues(0.5f, 0.5f);  // handle (65, 35, 74, 44)
    // Refers to the image owned by the fixture. Another call to drawnFrame would replace that
    // image and leave this reference dangling.
    COffscreenContext& drawn = drawnFrame();
    EXPECT_GE(drawn.getPixel(65, 39).red, 200);  // left of the ring
    EXPECT_GE(drawn.getPixel(73, 39).red, 200);  // right
    EXPECT_GE(drawn.getPixel(69, 35).red, 200);  // top
    EXPECT_EQ(drawn.getPixel(69, 39).alpha, 0);  // the inside stays open
    EXPECT_EQ(drawn.getPixel(63, 39).alpha, 0);  // the 2-pixel pen spills half a pixel at most
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            if (drawn.getPixel(x, y).alpha != 0) {
                // This is the handle's box grown by one pixel on each side. A background or border
                // painted by the pad would fail here.
                ASSERT_TRUE(CRect(64, 34, 75, 45).pointInside(CPoint(x, y))) << x << ", " << y;
            }
        }
    }
}

}  // namespace
