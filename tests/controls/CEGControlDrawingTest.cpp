// What the envelope editors draw: guide lines, segments column by column with their hatch,
// the breakpoint squares, and nothing outside the view.
#include <gtest/gtest.h>

#include <cmath>

#include "EnvelopeEditorFixture.h"
#include "ShapeLog.h"
#include "platform/gui/CViewContainer.h"

namespace {

// The columns of each segment, as (x, y) ends of the curve's 2-pixel lines.
class EnvelopeDrawing : public EnvelopeEditor {
protected:
    void SetUp() override { placeEnvelope(kPitchTags); }

    // Peak at the attack box's right and the top: centre (33, 20); origin centre (23, 69);
    // decay end a quarter into its 80 pixels of travel: centre (57, 69).
    void drawWith(float attackCurve, float decayCurve)
    {
        setEnvelope(1.0f, attackCurve, 1.0f, 0.25f, decayCurve);
        log.clear();
        envelope->draw(&log);
    }
    // The curve's y at column x (the end of the line drawn to that column).
    int32_t curveAt(int32_t x) const
    {
        for (const ShapeLog::Line& line : log.linesOf(2, kCurve))
            if (line.to.h == x)
                return line.to.v;
        ADD_FAILURE() << "no column " << x;
        return 0;
    }
    std::vector<ShapeLog::Line> hatchColumns() const
    {
        std::vector<ShapeLog::Line> out;
        for (const ShapeLog::Line& line : log.linesOf(1, kHatch))
            if (line.from.v == 72)
                out.push_back(line);
        return out;
    }

    ShapeLog log;
};

TEST_F(EnvelopeDrawing, CurveColumnsAtChosenValues)
{
    struct Case {
        const char* what;
        float attackCurve, decayCurve;
        std::vector<std::pair<int32_t, int32_t>> columns;  // (x, y)
    } const cases[] = {
        // Parameter 0.5: straight, two columns ahead, flat once t passes 1.
        {"straight", 0.5f, 0.5f,
         {{24, 54}, {25, 49}, {26, 44}, {27, 39}, {28, 34}, {29, 29}, {30, 24}, {31, 20}, {32, 20}, {33, 20},
          {34, 26}, {43, 44}, {55, 69}, {56, 69}, {57, 69}}},
        // Parameter 0: a slow attack (t^10) that overshoots far above the view in its last two
        // columns; a fast decay (1 - s^10).
        {"slow attack, fast decay", 0.0f, 0.0f,
         {{24, 68}, {28, 67}, {29, 63}, {30, 51}, {32, -58}, {33, -234}, {34, 56}, {57, 69}}},
        // Parameter 1: a fast attack; a slow decay overshooting below the view.
        {"fast attack, slow decay", 1.0f, 1.0f, {{24, 21}, {25, 20}, {33, 20}, {55, 69}, {56, 93}, {57, 129}}},
    };
    for (const Case& c : cases) {
        drawWith(c.attackCurve, c.decayCurve);
        for (const auto& column : c.columns)
            EXPECT_EQ(curveAt(column.first), column.second) << c.what << " at x = " << column.first;
        // One column per pixel of each segment, from the origin's centre to the decay end's.
        EXPECT_EQ(log.linesOf(2, kCurve).size(), 10u + 24u) << c.what;
    }
}

TEST_F(EnvelopeDrawing, ASegmentStartsAboveItsFirstCentreAndHatchesDownToTheArea)
{
    drawWith(0.5f, 0.5f);
    const std::vector<ShapeLog::Line> curve = log.linesOf(2, kCurve);
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().from, CPoint(23, 68));
    EXPECT_EQ(curve.front().to, CPoint(24, 54));
    EXPECT_EQ(curve[10].from, CPoint(33, 19));  // the decay starts at the peak
    for (size_t i = 1; i < 10; ++i)
        EXPECT_EQ(curve[i].from, curve[i - 1].to);  // one pen, column to column
    const std::vector<ShapeLog::Line> hatch = hatchColumns();
    ASSERT_EQ(hatch.size(), curve.size());
    for (size_t i = 0; i < hatch.size(); ++i) {
        EXPECT_EQ(hatch[i].from.h, curve[i].to.h);
        EXPECT_EQ(hatch[i].to, curve[i].to);
    }
}

TEST_F(EnvelopeDrawing, GuidesThenSegmentsThenSquaresAndNoOrigin)
{
    drawWith(0.5f, 0.5f);
    ASSERT_EQ(log.rects.size(), 3u);
    EXPECT_EQ(log.rects[0].rect, kRect);
    EXPECT_EQ(log.rects[0].style, kDrawFilled);
    EXPECT_EQ(log.rects[0].fill, kTransparentCColor);
    struct Square {
        CRect rect;
    } const squares[] = {{CRect(30, 17, 36, 23)}, {CRect(54, 66, 60, 72)}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(log.rects[i + 1].rect, squares[i].rect);
        EXPECT_EQ(log.rects[i + 1].style, kDrawFilledAndStroked);
        EXPECT_EQ(log.rects[i + 1].fill, kHandleFill);
        EXPECT_EQ(log.rects[i + 1].frame, kHandleFrame);
        EXPECT_EQ(log.rects[i + 1].width, 1);
    }
    // The guides through the peak and the decay end come first, over the whole area height.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].from, CPoint(33, 17));
    EXPECT_EQ(log.lines[0].to, CPoint(33, 72));
    EXPECT_EQ(log.lines[1].from, CPoint(57, 17));
    EXPECT_EQ(log.lines[1].color, kHatch);
}

TEST_F(EnvelopeDrawing, TheContextsOffsetIsAppliedOnce)
{
    setEnvelope(1.0f, 0.5f, 1.0f, 0.25f, 0.5f);
    log.setOffset(CPoint(5, 7));
    envelope->draw(&log);
    EXPECT_EQ(log.linesOf(2, kCurve).front().from, CPoint(28, 75));
    EXPECT_EQ(log.rects[0].rect, CRect(25, 22, 125, 81));
}

TEST_F(EnvelopeDrawing, ASegmentWhoseEndIsNotRightOfItsStartDrawsNoColumns)
{
    // The peak at time 0 (or less than one pixel of travel) shares the origin's centre.
    for (float attack : {0.0f, 0.05f}) {
        setEnvelope(attack, 0.0f, 1.0f, 0.25f, 0.5f);
        log.clear();
        envelope->draw(&log);
        for (const ShapeLog::Line& line : log.linesOf(2, kCurve))
            EXPECT_GT(line.to.h, centerOf(kAttack).h) << attack;
        EXPECT_FALSE(log.linesOf(2, kCurve).empty());
    }
    // Drawn directly: an end left of the start, or a join of kind 0, draws nothing at all.
    log.clear();
    envelope->drawSegment(&log, envelope->getHandle(kDecay), envelope->getHandle(kAttack), 1);
    envelope->drawSegment(&log, envelope->getHandle(kAttack), envelope->getHandle(kDecay), 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EnvelopeDrawing, ConnectReplacesOrRemovesAJoin)
{
    struct Step {
        int32_t tagA, tagB, kind;
        bool dirties;
        size_t columns;  // 10 attack columns, 24 decay columns
    } const steps[] = {
        {193, 195, 0, true, 10},      // peak to decay end: removed
        {193, 195, 2, true, 34},      // any kind but 0 draws
        {193, 195, 2, true, 34},      // replaced, not doubled
        {193, 999, 0, false, 34},     // an unknown tag changes nothing
        {194, 193, 0, true, 24},      // the origin, found by its curve tag
    };
    drawWith(0.5f, 0.5f);
    for (const Step& step : steps) {
        envelope->connect(step.tagA, step.tagB, step.kind);
        EXPECT_EQ(envelope->isDirty(), step.dirties) << step.tagA << " " << step.tagB << " " << step.kind;
        log.clear();
        envelope->draw(&log);
        EXPECT_EQ(log.linesOf(2, kCurve).size(), step.columns) << step.tagA << " " << step.tagB << " " << step.kind;
    }
}

class EnvelopePixels : public EnvelopeEditor {
protected:
    void SetUp() override
    {
        placeEnvelope(kPitchTags);
        setEnvelope(1.0f, 0.5f, 1.0f, 0.25f, 0.5f);
    }
};

TEST_F(EnvelopePixels, HatchFillsUnderTheCurveOnly)
{
    COffscreenContext& drawn = drawnFrame();
    // Column 26 reaches up to row 44 on the straight attack.
    const CColor under = drawn.getPixel(26, 60);
    EXPECT_EQ(under.alpha, kHatch.alpha);
    EXPECT_NEAR(under.blue, kHatch.blue, 1);
    EXPECT_EQ(drawn.getPixel(26, 30).alpha, 0);
    // The straight decay passes row 44 at column 43: the curve is grey there (the next column's
    // line, drawn after this column's hatch, lies on top), with nothing above it.
    const CColor onCurve = drawn.getPixel(43, 44);
    EXPECT_EQ(onCurve.alpha, 255);
    EXPECT_NEAR(onCurve.red, kCurve.red, 3);
    EXPECT_NEAR(onCurve.blue, kCurve.blue, 3);
    EXPECT_EQ(drawn.getPixel(43, 40).alpha, 0);
    // The decay's hatch ends where the envelope meets the bottom; nothing right of it.
    EXPECT_EQ(drawn.getPixel(90, 60).alpha, 0);
    // The peak's square: outline grey, inside dark.
    EXPECT_EQ(drawn.getPixel(30, 20), kHandleFrame);
    EXPECT_EQ(drawn.getPixel(32, 20), kHandleFill);
}

TEST_F(EnvelopePixels, AnOvershootStopsAtTheView)
{
    envelope->setValueForTag(194, 0.0f);  // the slow attack rises to y = -234 in its last column
    COffscreenContext& drawn = drawnFrame();
    EXPECT_GT(drawn.getPixel(32, 15).alpha, 0);  // the view's top row is hatched
    for (int32_t x = 0; x < kFrameWidth; ++x)
        ASSERT_EQ(drawn.getPixel(x, 14).alpha, 0) << x;
}

// A container between frame and envelope moves the drawing by its origin and nothing else.
TEST_F(EnvelopePixels, InsideAContainerTheSamePixelsAppearMoved)
{
    setEnvelope(1.0f, 0.0f, 0.7f, 0.5f, 1.0f);  // overshoots at the top and the bottom
    COffscreenContext direct(kFrameWidth, kFrameHeight);
    envelope->draw(&direct);
    frame->removeView(envelope);

    auto* box = new CViewContainer(CRect(12, 9, 140, 90), frame);
    frame->addView(box);
    envelope = makeEnvelope(CRect(8, 6, 108, 65), &traffic, kPitchTags);  // at (20, 15) in the frame
    box->addView(envelope);
    setEnvelope(1.0f, 0.0f, 0.7f, 0.5f, 1.0f);
    COffscreenContext& nested = drawnFrame();
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x)
            ASSERT_EQ(nested.getPixel(x, y), direct.getPixel(x, y)) << x << ", " << y;
}

// Drawn straight into an image without the container's clip: every extreme shape stays inside.
TEST_F(EnvelopePixels, NothingIsDrawnOutsideTheViewAtTheCurvesEnds)
{
    for (float attackCurve : {0.0f, 1.0f}) {
        for (float decayCurve : {0.0f, 1.0f}) {
            for (float attack : {0.0f, 1.0f}) {
                setEnvelope(attack, attackCurve, 1.0f, 0.0f, decayCurve);
                COffscreenContext canvas(kFrameWidth, kFrameHeight);
                envelope->draw(&canvas);
                for (int32_t y = 0; y < kFrameHeight; ++y) {
                    for (int32_t x = 0; x < kFrameWidth; ++x) {
                        if (!kRect.pointInside(CPoint(x, y))) {
                            ASSERT_EQ(canvas.getPixel(x, y).alpha, 0)
                                << x << ", " << y << " curves " << attackCurve << ", " << decayCurve;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
