// The envelope editors' editing: confined handles, the three bending zones, the curve's
// range, gestures, echoes and the redraw area.
#include <gtest/gtest.h>

#include <cmath>

#include "EnvelopeEditorFixture.h"
#include "controls/CVMultiXYControl.h"

namespace {

// Sends presses, moves and releases through the frame to an envelope control, then compares handle
// rectangles, curve values and logged events with numbers worked out by hand. A test places the
// control with a set of parameter tags and sets its values, and many then clear the log so that it
// holds just the gesture. Dragging a handle changes its time and, where it has a tag, its level. A
// vertical drag that starts elsewhere bends the segment under the pointer.
TEST_F(EnvelopeEditor, IdentityTagsAndTheFreshHandles)
{
    placeEnvelope(kPitchTags);
    EXPECT_EQ(envelope->getTag(), 499);
    for (const char* name : {"CEGControl", "CMultiXYControl", "CBMControl", "CControl"})
        EXPECT_TRUE(envelope->isTypeOf(name)) << name;
    EXPECT_EQ(envelope->collectTags(), (std::set<int32_t>{193, 194, 195, 196, 197}));
    ASSERT_EQ(envelope->getHandleCount(), 3);
    EXPECT_EQ(rectOf(0), CRect(20, 66, 26, 72));  // origin, bottom left
    EXPECT_EQ(rectOf(kAttack), CRect(20, 17, 26, 23));
    // The left edge counts from one pixel right of the peak's centre: 24 + 22.5 is 46.5, truncated
    // to 46.
    EXPECT_EQ(rectOf(kDecay), CRect(46, 66, 52, 72));  // 0.25 of 90 pixels right of the peak's centre
    EXPECT_EQ(envelope->previousHandle(envelope->getHandle(kDecay)), envelope->getHandle(kAttack));
    EXPECT_EQ(envelope->previousHandle(envelope->getHandle(0)), nullptr);
    const CEGControlHandle stranger(1, 2, 3, 4, kCurve, kCurve);
    EXPECT_EQ(envelope->previousHandle(&stranger), nullptr);
}

TEST_F(EnvelopeEditor, TheAmplitudeEnvelopeCarriesNoLevelTag)
{
    placeEnvelope(kAmpTags);
    EXPECT_EQ(envelope->collectTags(), (std::set<int32_t>{189, 190, 191, 192}));
    envelope->setValueForTag(-1, 0.3f);  // would be the origin's x and the peak's y
    EXPECT_EQ(rectOf(0), CRect(20, 66, 26, 72));
    EXPECT_EQ(rectOf(kAttack), CRect(20, 17, 26, 23));
    EXPECT_FALSE(envelope->isDirty());
}

TEST_F(EnvelopeEditor, HandlesStayInTheirBoxes)
{
    // Each row pulls the handle against a limit or along an axis it cannot follow. With the peak's
    // centre at 28, the decay end can travel from 29 to 114, where its right edge meets 120.
    struct Case {
        const char* what;
        EnvelopeTags tags;
        int32_t handle;
        int32_t dx, dy;
        int32_t reportedTag;  // -1: nothing is reported
        CRect finalRect;
    } const cases[] = {
        // The attack box is the first sixth of the width: 16 pixels, 10 of travel.
        {"attack far right", kAmpTags, kAttack, 200, 0, 189, CRect(30, 17, 36, 23)},
        {"attack far left", kAmpTags, kAttack, -200, 0, 189, CRect(20, 17, 26, 23)},
        {"amp peak up and down", kAmpTags, kAttack, 0, 40, -1, CRect(25, 17, 31, 23)},
        {"pitch peak down", kPitchTags, kAttack, 0, 100, 197, CRect(25, 66, 31, 72)},
        {"decay far left", kAmpTags, kDecay, -300, 0, 191, CRect(29, 66, 35, 72)},
        {"decay far right", kAmpTags, kDecay, 300, 0, 191, CRect(114, 66, 120, 72)},
        {"decay up", kAmpTags, kDecay, 0, -40, -1, CRect(71, 66, 77, 72)},
    };
    for (const Case& c : cases) {
        placeEnvelope(c.tags);
        traffic.echoTo = envelope;
        // Half of the attack's 10 pixels puts the peak at 20 + 5 = 25. The decay end then has 85
        // pixels of travel from 29, and 29 + 42.5 is cut to 71.
        setEnvelope(0.5f, 0.5f, 1.0f, 0.5f, 0.5f);  // peak (25, 17, 31, 23), decay end (71, 66, 77, 72)
        traffic.clear();
        const CPoint from = centerOf(c.handle);
        drag(from.h, from.v, c.dx, c.dy);
        EXPECT_EQ(rectOf(c.handle), c.finalRect) << c.what;
        for (const TagEvent& e : traffic.reports())
            EXPECT_EQ(e.tag, c.reportedTag) << c.what;
        // Without this check, a row that expects reports would also pass on an empty log, because
        // the loop above would compare nothing.
        EXPECT_EQ(traffic.reports().empty(), c.reportedTag < 0) << c.what;
        EXPECT_TRUE(traffic.allReportsInUnitRange()) << c.what;
    }
}

TEST_F(EnvelopeEditor, AHandleHeldAtItsEdgeFallsSilent)
{
    placeEnvelope(kPitchTags);
    traffic.echoTo = envelope;
    setEnvelope(0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    const CPoint from = centerOf(kAttack);
    press(from.h, from.v);
    moveTo(from.h + 50, from.v);
    const size_t atEdge = traffic.reports().size();
    for (int32_t x = from.h + 51; x < from.h + 60; ++x)
        moveTo(x, from.v);
    release(from.h + 60, from.v);
    EXPECT_EQ(atEdge, 1u);
    EXPECT_EQ(traffic.reports().size(), atEdge);
    EXPECT_EQ(traffic.reports().back(), report(193, 1.0f));
}

TEST_F(EnvelopeEditor, AHandleGestureOpensItsTimeAndLevel)
{
    // The peak moves both ways, so it opens time and level, or time alone when the level has no
    // tag. The decay end moves sideways only.
    struct Case {
        EnvelopeTags tags;
        int32_t handle;
        std::vector<int32_t> gestureTags;
    } const cases[] = {
        {kPitchTags, kAttack, {193, 197}},
        {kAmpTags, kAttack, {189}},
        {kPitchTags, kDecay, {195}},
    };
    for (const Case& c : cases) {
        placeEnvelope(c.tags);
        setEnvelope(0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
        traffic.clear();
        const CPoint at = centerOf(c.handle);
        press(at.h, at.v);
        release(at.h, at.v);
        std::vector<TagEvent> expected = {listenerBegin()};
        for (int32_t tag : c.gestureTags)
            expected.push_back(gestureBegin(tag));
        // Gestures close in the order they opened, not in reverse. No report may come between,
        // since the pointer has not moved.
        for (int32_t tag : c.gestureTags)
            expected.push_back(gestureEnd(tag));
        expected.push_back(listenerEnd());
        EXPECT_EQ(traffic.events, expected) << c.tags.attackTime << " handle " << c.handle;
    }
}

class EnvelopeBending : public EnvelopeEditor {
protected:
    // Tests that loop over cases call this again for each row, so that the curves are straight and
    // the log is empty whatever the previous row did.
    void SetUp() override
    {
        placeEnvelope(kAmpTags);
        traffic.echoTo = envelope;
        // Peak (25, 17, 31, 23), decay end (71, 66, 77, 72), both segments straight.
        setEnvelope(0.5f, 0.5f, 1.0f, 0.5f, 0.5f);
        traffic.clear();
    }
};

TEST_F(EnvelopeBending, AVerticalDragBendsTheSegmentItStartsOver)
{
    // The x of the press picks the segment, and a boundary belongs to the zone on its right: 30
    // bends the attack, 31 and 76 the decay, 77 nothing.
    struct Case {
        int32_t x, y;
        int32_t curveTag;  // -1: past the last breakpoint, nothing to bend
    } const cases[] = {
        {21, 45, 190}, {30, 45, 190},  // left of the peak's right edge: the attack
        {22, 69, 190},                 // on the origin, which is never grabbed
        {31, 45, 192}, {50, 45, 192}, {76, 45, 192},  // up to the decay end's right edge: the decay
        {77, 45, -1}, {110, 30, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        drag(c.x, c.y, 0, 10);  // ten pixels down: curve 0 -> 0.1
        std::vector<TagEvent> gestures = traffic.only(TagEvent::kGestureBegin);
        if (c.curveTag < 0) {
            EXPECT_TRUE(traffic.reports().empty()) << c.x;
            EXPECT_TRUE(gestures.empty()) << c.x;
            EXPECT_EQ(traffic.openListenerEdits(), 0);
            continue;
        }
        const std::vector<TagEvent> reports = traffic.reports();
        // One report per pixel, each adding 0.01 to the curve. The parameter is (1 - curve) / 2,
        // so a curve of 0.1 reports 0.45.
        ASSERT_EQ(reports.size(), 10u) << c.x;
        for (const TagEvent& e : reports)
            EXPECT_EQ(e.tag, c.curveTag) << c.x;
        EXPECT_NEAR(reports.back().value, 0.45f, 1e-5f) << c.x;
        ASSERT_EQ(gestures.size(), 1u);
        EXPECT_EQ(gestures[0].tag, c.curveTag);
        EXPECT_EQ(traffic.openGestures(), 0);
    }
}

TEST_F(EnvelopeBending, OnlyMotionThatIsMoreVerticalThanSidewaysBends)
{
    // Sideways motion only decides whether the step counts. The value follows dy alone: three
    // pixels down make a curve of 0.03, reported as 0.485.
    struct Case {
        int32_t dx, dy;
        bool bends;
        float reported;
    } const cases[] = {
        {2, 1, false, 0.0f}, {-3, 2, false, 0.0f}, {5, -4, false, 0.0f},
        {1, 1, true, 0.495f},  // a tie bends
        {-1, 3, true, 0.485f}, {0, -2, true, 0.51f},  // up lowers the curve value
    };
    for (const Case& c : cases) {
        SetUp();
        press(50, 45);
        moveTo(50 + c.dx, 45 + c.dy);
        release(50 + c.dx, 45 + c.dy);
        const std::vector<TagEvent> reports = traffic.reports();
        ASSERT_EQ(reports.size(), c.bends ? 1u : 0u) << c.dx << ", " << c.dy;
        if (c.bends) {
            EXPECT_EQ(reports[0].tag, 192);
            EXPECT_NEAR(reports[0].value, c.reported, 1e-6f);
        }
    }
}

TEST_F(EnvelopeBending, AStepPastEitherEndOfTheCurveIsDroppedWhole)
{
    // A parameter p stands for the curve 1 - 2p, so 0.025 is 0.95. Ten pixels would make 1.05 and
    // are refused; five make 1.0 and pass.
    struct Case {
        float parameter;  // 0: curve 1, 1: curve -1
        int32_t dy;
        bool reports;
    } const cases[] = {
        {0.0f, 1, false}, {0.0f, -1, true}, {1.0f, -1, false}, {1.0f, 1, true},
        {0.025f, 10, false},  // 0.95 + 0.1 would pass 1: not clamped, dropped
        {0.025f, 5, true},    // reaches 1 within rounding
    };
    for (const Case& c : cases) {
        SetUp();
        envelope->setValueForTag(192, c.parameter);
        // The decay's curve is kept on the peak, the handle where that segment starts.
        const float curveBefore = static_cast<CEGControlHandle*>(envelope->getHandle(kAttack))->getCurve();
        press(50, 45);
        // The whole distance comes in one move. Sent pixel by pixel, the first few of the ten
        // steps would be accepted.
        moveTo(50, 45 + c.dy);
        release(50, 45 + c.dy);
        EXPECT_EQ(traffic.reports().size(), c.reports ? 1u : 0u) << c.parameter << " " << c.dy;
        if (!c.reports) {
            EXPECT_EQ(static_cast<CEGControlHandle*>(envelope->getHandle(kAttack))->getCurve(), curveBefore);
        }
        EXPECT_TRUE(traffic.allReportsInUnitRange());
    }
}

TEST_F(EnvelopeBending, TwoHundredPixelsSweepTheWholeRange)
{
    envelope->setValueForTag(190, 1.0f);  // curve -1
    traffic.clear();
    drag(25, 45, 0, 200);
    const std::vector<TagEvent> reports = traffic.reports();
    // 200 steps of 0.01 lead from -1 to 1, but accumulated rounding may carry the last one just
    // past 1, where it is dropped. So 199 reports are enough, and the final value may be one step
    // of 0.005 short.
    ASSERT_GE(reports.size(), 199u);
    EXPECT_NEAR(reports.front().value, 0.995f, 1e-5f);
    EXPECT_NEAR(reports.back().value, 0.0f, 0.0051f);
    for (size_t i = 1; i < reports.size(); ++i)
        ASSERT_LT(reports[i].value, reports[i - 1].value);
}

TEST_F(EnvelopeEditor, CurveValuesMapOntoTheShape)
{
    placeEnvelope(kAmpTags);
    auto* peak = static_cast<CEGControlHandle*>(envelope->getHandle(kAttack));
    // The rows run in order on one handle, so the NaN row expects the 0.5 left by the row before.
    // Values out of range are held at the ends: 2 acts as 1 and gives -1.
    struct Case {
        float parameter;
        float curve;
        bool dirties;
    } const cases[] = {
        {0.0f, 1.0f, true}, {0.5f, 0.0f, true}, {1.0f, -1.0f, true}, {0.25f, 0.5f, true},
        {0.25f, 0.5f, true},  // unchanged, yet redrawn
        {NAN, 0.5f, false}, {2.0f, -1.0f, true}, {-1.0f, 1.0f, true}, {INFINITY, -1.0f, true},
    };
    for (const Case& c : cases) {
        frame->idle();
        envelope->setValueForTag(192, c.parameter);
        EXPECT_EQ(peak->getCurve(), c.curve) << c.parameter;
        EXPECT_EQ(envelope->isDirty(), c.dirties) << c.parameter;
    }
    frame->idle();
    envelope->setValueForTag(250, 0.3f);
    EXPECT_FALSE(envelope->isDirty());
}

TEST_F(EnvelopeEditor, AnEnvelopeDragRedrawsOnlyTheEnvelope)
{
    auto* pad = place(new CVMultiXYControl(CRect(20, 76, 119, 99), &traffic, 198, 199));
    placeEnvelope(kPitchTags);
    traffic.echoTo = envelope;
    setEnvelope(0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    frame->idle();
    const std::vector<CRect> onlyEnvelope = {kRect};
    // The first drag changes the peak's time and level, the second bends the decay from wherever
    // the first left the peak. Both must mark one rectangle, the whole envelope.
    struct Case {
        int32_t x, y, dx, dy;
    } const cases[] = {{28, 44, 3, 5}, {50, 40, 0, 6}};  // the peak's centre; empty space
    for (const Case& c : cases) {
        ASSERT_TRUE(frame->getInvalidRects().empty());
        press(c.x, c.y);
        moveTo(c.x + c.dx, c.y + c.dy);
        ASSERT_FALSE(traffic.reports().empty());
        EXPECT_EQ(frame->getInvalidRects(), onlyEnvelope);
        EXPECT_FALSE(pad->isDirty());
        release(c.x + c.dx, c.y + c.dy);
        frame->idle();
        traffic.clear();
    }
}

}  // namespace
