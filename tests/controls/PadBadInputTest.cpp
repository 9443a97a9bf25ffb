// Pads and envelope editors fed what they should never get: degenerate rectangles, values
// outside 0..1, NaN, lost releases and random event storms. Nothing may crash, every report
// stays in 0..1 and every gesture that opens also closes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "EnvelopeEditorFixture.h"
#include "controls/CVMultiXYControl.h"

namespace {

const float kBadValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -0.5f, 1.5f, 1e30f, -0.0f, 0.5f};

using Maker = std::function<CMultiXYControl*(const CRect&, CBMControlListener*)>;

// One row per control type under test. The name goes into failure messages, make() builds a new
// control for a given rectangle and listener, and tags lists the values that can be set on it.
struct Kind {
    const char* name;
    Maker make;
    std::vector<int32_t> tags;
};

std::vector<Kind> kinds()
{
    return {
        {"pad", [](const CRect& r, CBMControlListener* l) { return new CVMultiXYControl(r, l, 198, 199); }, {198, 199}},
        {"amp envelope", [](const CRect& r, CBMControlListener* l) { return makeEnvelope(r, l, kAmpTags); },
         {189, 190, 191, 192}},
        {"pitch envelope", [](const CRect& r, CBMControlListener* l) { return makeEnvelope(r, l, kPitchTags); },
         {193, 194, 195, 196, 197}},
    };
}

class PadBadInput : public ControlOnFrame {
protected:
    // Every handle value in range and every curve in -1 .. 1.
    static bool valuesInRange(const CMultiXYControl* control)
    {
        // The tests are written as !(low <= v && v <= high) because comparisons with NaN are
        // false: NaN makes the condition true and is rejected, while v < 0 || v > 1 would let it
        // through. Handles that are not CEGControlHandle have no curve and skip the second check.
        for (int32_t i = 0; i < control->getHandleCount(); ++i) {
            const CSliderHandle* h = control->getHandle(i);
            for (float v : {h->getX(), h->getYInv(), h->getPressed()})
                if (!(v >= 0.0f && v <= 1.0f))
                    return false;
            if (const auto* breakpoint = dynamic_cast<const CEGControlHandle*>(h))
                if (!(breakpoint->getCurve() >= -1.0f && breakpoint->getCurve() <= 1.0f))
                    return false;
        }
        return true;
    }
    // Drawn straight into an image: no pixel outside the (normalized) view.
    static bool drawsInsideItsView(CMultiXYControl* control)
    {
        // Any pixel with alpha above 0 counts as drawn, so the check depends on an image that
        // starts out transparent. The view is normalized first, since pointInside() has to work
        // for a swapped rectangle too: (90, 60, 30, 20) becomes (30, 20, 90, 60).
        COffscreenContext canvas(kFrameWidth, kFrameHeight);
        control->draw(&canvas);
        CRect view(control->getViewSize());
        view.normalize();
        for (int32_t y = 0; y < kFrameHeight; ++y)
            for (int32_t x = 0; x < kFrameWidth; ++x)
                if (canvas.getPixel(x, y).alpha != 0 && !view.pointInside(CPoint(x, y)))
                    return false;
        return true;
    }
};

TEST_F(PadBadInput, DegenerateRectanglesAndValuesOutOfRange)
{
    // An empty rectangle, one with swapped edges, one of a single pixel, one of 6 x 6, a narrow
    // one of 7 x 80 and a flat one of 140 x 3.
    const CRect rects[] = {CRect(30, 30, 30, 30), CRect(90, 60, 30, 20), CRect(30, 30, 31, 31),
                           CRect(30, 30, 36, 36), CRect(30, 10, 37, 90), CRect(10, 40, 150, 43)};
    for (const Kind& kind : kinds()) {
        for (const CRect& rect : rects) {
            traffic.clear();
            CMultiXYControl* control = place(kind.make(rect, &traffic));
            for (int32_t tag : kind.tags)
                for (float value : kBadValues)
                    control->setValueForTag(tag, value);
            EXPECT_TRUE(valuesInRange(control)) << kind.name;
            EXPECT_TRUE(drawsInsideItsView(control)) << kind.name << " " << rect.left << "," << rect.right;
            // Straight to the control: the frame would not route presses to an inverted view.
            const CPoint points[] = {{rect.left, rect.top}, {rect.right, rect.bottom}, {33, 33}, {-500, 900}};
            for (const CPoint& p : points) {
                control->onMouseDown(p, kLButton);
                // The two moves overshoot in opposite directions, right and up, then left and
                // down, so both ends of each range are pushed against before the release.
                control->onMouseMoved(CPoint(p.h + 400, p.v - 300), kLButton);
                control->onMouseMoved(CPoint(p.h - 900, p.v + 700), kLButton);
                control->onMouseUp(p, 0);
            }
            EXPECT_TRUE(traffic.allReportsInUnitRange()) << kind.name;
            EXPECT_EQ(traffic.openGestures(), 0) << kind.name;
            EXPECT_EQ(traffic.openListenerEdits(), 0) << kind.name;
            frame->removeView(control);
        }
    }
}

TEST_F(PadBadInput, MovesAndReleasesWithoutAPressDoNothing)
{
    for (const Kind& kind : kinds()) {
        traffic.clear();
        CMultiXYControl* control = place(kind.make(CRect(20, 15, 120, 74), &traffic));
        // A release comes first, then a move with the left button held, then another release. A
        // held button alone must not count as a press, so no event of any sort is expected.
        control->onMouseUp(CPoint(40, 40), 0);
        control->onMouseMoved(CPoint(40, 60), kLButton);
        control->onMouseUp(CPoint(40, 60), kLButton);
        EXPECT_TRUE(traffic.events.empty()) << kind.name;
        frame->removeView(control);
    }
}

TEST_F(PadBadInput, APressWhoseReleaseWasLostClosesTheOpenGestureFirst)
{
    CEGARControl* envelope = place(makeEnvelope(CRect(20, 15, 120, 74), &traffic, kPitchTags));
    envelope->setValueForTag(193, 0.5f);  // peak centre (28, 20)
    // The pitch envelope's peak handle carries two tags, 193 and 197. Both gestures open on the
    // press although the sideways move changes 193 alone. One pixel to the right takes it from 0.5
    // to 0.6.
    press(28, 20);
    moveTo(29, 20);
    press(45, 45);  // the release of the handle drag never came: now a bend of the decay
    moveTo(45, 47);
    press(28, 20);  // and again
    release(28, 20);
    // In each group the ends come before the begins of the next press, so two gestures never
    // overlap, and the listener's begin and end enclose those of the tags. The last group has no
    // report, because its press is released without a move.
    const std::vector<TagEvent> expected = {
        listenerBegin(), gestureBegin(193), gestureBegin(197), report(193, 0.6f),
        gestureEnd(193), gestureEnd(197), listenerEnd(),
        listenerBegin(), gestureBegin(196), report(196, 0.49f), gestureEnd(196), listenerEnd(),
        listenerBegin(), gestureBegin(193), gestureBegin(197), gestureEnd(193), gestureEnd(197), listenerEnd(),
    };
    // The sizes must match before the loop indexes both lists. The fields are compared one at a
    // time because the values need a tolerance.
    ASSERT_EQ(traffic.events.size(), expected.size()) << ::testing::PrintToString(traffic.events);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(traffic.events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(traffic.events[i].tag, expected[i].tag) << i;
        EXPECT_NEAR(traffic.events[i].value, expected[i].value, 1e-6f) << i;
    }
}

TEST_F(PadBadInput, ClosingMidGestureEndsTheGesture)
{
    const CPoint presses[] = {{50, 45}, {23, 20}};  // a bend; the amplitude peak
    for (const CPoint& at : presses) {
        traffic.clear();
        CEGARControl* envelope = place(makeEnvelope(CRect(20, 15, 120, 74), &traffic, kAmpTags));
        press(at.h, at.v);
        moveTo(at.h + 1, at.v + 2);
        // Makes sure that a gesture is really open, so that the zeros after removeView() mean
        // something. No release is sent: removal has to close the gesture by itself.
        ASSERT_EQ(traffic.openGestures(), 1);
        frame->removeView(envelope);
        EXPECT_EQ(traffic.openGestures(), 0);
        EXPECT_EQ(traffic.openListenerEdits(), 0);
    }
}

// Random presses, drags and releases with any buttons, anywhere, mixed with echoes and
// values from outside: the invariants hold throughout.
TEST_F(PadBadInput, EventStormsKeepReportsInRangeAndGesturesBalanced)
{
    // Four of the seven entries include the left button, so more than half of the presses and
    // moves carry it. The index comes from pick, whose range 0 to 6 fits this list exactly.
    const int32_t buttonChoices[] = {kLButton, kLButton, kLButton, 0, kRButton, kMButton, kLButton | kShift};
    for (const Kind& kind : kinds()) {
        traffic.clear();
        CMultiXYControl* control = place(kind.make(CRect(20, 15, 120, 74), &traffic));
        traffic.echoTo = control;
        // Seeded anew for each kind, so the event number in a failure message leads back to the
        // same event on the next run.
        std::mt19937 random(1234);
        std::uniform_int_distribution<int32_t> x(-60, 220), y(-60, 160), action(0, 9), pick(0, 6), near(-6, 6);
        std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
        for (int32_t i = 0; i < 4000; ++i) {
            const int32_t buttons = buttonChoices[pick(random)];
            // Of ten equally likely actions, 5 to 9 fall to the default and move the pointer. Half
            // of all events are therefore moves, which gives an open gesture time to drag before a
            // release arrives.
            switch (action(random)) {
            case 0: press(x(random), y(random), buttons); break;
            case 4: {
                // Mostly on or next to a handle, so drags happen.
                CPoint at;
                control->getHandleCenter(control->getHandle(pick(random) % control->getHandleCount()), at);
                press(at.h + near(random), at.v + near(random), buttons);
                break;
            }
            case 1: release(x(random), y(random)); break;
            case 2: {
                const int32_t tag = kind.tags[static_cast<size_t>(pick(random)) % kind.tags.size()];
                // About one set in seven goes to tag -1, and about one in seven carries a bad
                // value. The others lie between -0.2 and 1.2, so values just outside the range
                // turn up as well.
                control->setValueForTag(pick(random) == 0 ? -1 : tag,
                                        pick(random) == 0 ? kBadValues[pick(random)] : unit(random));
                break;
            }
            case 3: frame->idle(); break;
            default: moveTo(x(random), y(random), buttons); break;
            }
            ASSERT_TRUE(valuesInRange(control)) << kind.name << " event " << i;
        }
        // The storm may stop in the middle of a drag. This release closes what is still open
        // before the balance is checked.
        release(0, 0);
        EXPECT_TRUE(traffic.allReportsInUnitRange()) << kind.name;
        // Without reports the range check above would pass for nothing, so the storm must have
        // moved at least one value.
        EXPECT_FALSE(traffic.reports().empty()) << kind.name;
        EXPECT_EQ(traffic.openGestures(), 0) << kind.name;
        EXPECT_EQ(traffic.openListenerEdits(), 0) << kind.name;
        // Cleared before the control leaves the frame, so that the fixture keeps no pointer to a
        // control that may be gone.
        traffic.echoTo = nullptr;
        frame->removeView(control);
    }
}

}  // namespace
