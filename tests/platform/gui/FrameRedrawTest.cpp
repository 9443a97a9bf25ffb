// Idle redraw: only dirty or invalidated areas are drawn, in drawing order, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/gui/CControl.h"
#include "platform/gui/CFrame.h"

namespace {

// Records which views a frame draws, and in what order, by letting each test view append its name
// to a shared log. The fixture sets up four views, lets the first full draw happen and then clears
// log and counters, so a test sees only the redraws it causes itself. Tests mark views dirty or
// invalidate areas, call idle and compare the log.
struct CountingView : CControl {
    CountingView(const CRect& r, std::vector<std::string>& log, const char* viewName)
        : CControl(r), drawLog(log), name(viewName)
    {
    }
    void draw(CDrawContext*) override
    {
        ++draws;
        drawLog.push_back(name);
    }
    // Held by reference, so the log has to outlive the view.
    std::vector<std::string>& drawLog;
    const char* name;
    int draws = 0;
};

class FrameRedraw : public ::testing::Test {
protected:
    FrameRedraw() : frame(new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr))
    {
        // The order of these calls is the drawing order that the tests expect in the log.
        left = add(CRect(0, 0, 50, 50), "left");
        right = add(CRect(100, 0, 150, 50), "right");
        bottom = add(CRect(0, 60, 200, 100), "bottom");
        overlay = add(CRect(120, 10, 140, 30), "overlay");  // on top of `right`
        frame->idle();  // the first full draw
        log.clear();
        for (CountingView* v : {left, right, bottom, overlay})
            v->draws = 0;
    }
    ~FrameRedraw() override { frame->forget(); }

    // The frame takes over the new view, which no test releases; the returned pointer is for use
    // while the frame lives.
    CountingView* add(const CRect& r, const char* name)
    {
        auto* view = new CountingView(r, log, name);
        frame->addView(view);
        return view;
    }

    std::vector<std::string> log;
    CFrame* frame;
    CountingView *left, *right, *bottom, *overlay;
};

TEST_F(FrameRedraw, FirstIdleDrawsEverythingOnce)
{
    // Needs a frame of its own, because the fixture's frame has already had its first draw.
    auto* fresh = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    std::vector<std::string> freshLog;
    auto* a = new CountingView(CRect(0, 0, 10, 10), freshLog, "a");
    auto* b = new CountingView(CRect(20, 20, 30, 30), freshLog, "b");
    fresh->addView(a);
    fresh->addView(b);
    fresh->idle();
    EXPECT_EQ(freshLog, (std::vector<std::string>{"a", "b"}));
    fresh->idle();
    EXPECT_EQ(freshLog.size(), 2u) << "nothing dirty, nothing drawn";
    fresh->forget();
}

TEST_F(FrameRedraw, OnlyDirtyViewsRedraw)
{
    frame->idle();
    EXPECT_TRUE(log.empty());

    left->setDirty();
    frame->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"left"}));
    EXPECT_FALSE(left->isDirty());

    log.clear();
    bottom->setValue(0.7f);  // a new value marks the control dirty by itself
    left->setValue(0.0f);    // an unchanged one does not
    frame->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"bottom"}));
}

TEST_F(FrameRedraw, OverlappingViewsRedrawTogetherInOrder)
{
    // The overlay lies inside right's rectangle, columns 120..140 within 100..150. Redrawing its
    // area therefore has to repaint right first and the overlay on top, while left and bottom do
    // not touch it.
    overlay->setDirty();
    frame->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"right", "overlay"}));
    EXPECT_EQ(left->draws, 0);
    EXPECT_EQ(bottom->draws, 0);
}

TEST_F(FrameRedraw, HiddenViewIsNotDrawnAndUncoversWhatIsBelow)
{
    // Hiding invalidates the area the view covered, so right is drawn there alone.
    overlay->setVisible(false);
    frame->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"right"}));
    log.clear();
    overlay->setDirty();
    frame->idle();
    EXPECT_TRUE(log.empty()) << "an invisible view's dirty mark draws nothing";
    overlay->setVisible(true);
    frame->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"right", "overlay"}));
}

TEST_F(FrameRedraw, InvalidAreasMergeWhenTheyOverlap)
{
    // The first two rectangles overlap and become their union, 0..20 both ways. The third touches
    // neither and stays separate.
    frame->invalidRect(CRect(0, 0, 10, 10));
    frame->invalidRect(CRect(5, 5, 20, 20));
    frame->invalidRect(CRect(100, 60, 110, 70));
    ASSERT_EQ(frame->getInvalidRects().size(), 2u);
    EXPECT_EQ(frame->getInvalidRects()[0], CRect(0, 0, 20, 20));
    EXPECT_EQ(frame->getInvalidRects()[1], CRect(100, 60, 110, 70));
    frame->invalidRect(CRect(-50, -50, -10, -10));  // outside the frame
    frame->invalidRect(CRect(30, 30, 30, 40));      // empty
    EXPECT_EQ(frame->getInvalidRects().size(), 2u);
    frame->idle();
    // The merged area lies in left and the other one in bottom. Right covers the same columns as
    // the second area but ends at row 50, above its start at 60.
    EXPECT_EQ(log, (std::vector<std::string>{"left", "bottom"}));
}

TEST_F(FrameRedraw, DirtyMarksFromAnotherThreadAreDrawnAtTheNextIdle)
{
    // The thread is joined before idle runs, so the test is about marks made on another thread and
    // not about drawing at the same time.
    std::thread writer([this] {
        for (int i = 0; i < 1000; ++i)
            right->setValue(float(i % 2));
        left->setDirty();
    });
    writer.join();
    frame->idle();
    EXPECT_EQ(left->draws, 1);
    // Many value changes before one idle add up to a single draw.
    EXPECT_EQ(right->draws, 1);
}

}  // namespace
