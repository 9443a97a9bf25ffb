// Ownership: views and pictures live exactly as long as their last reference.
#include <gtest/gtest.h>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKnob.h"
#include "platform/gui/CMovieButton.h"
#include "platform/gui/CVerticalSlider.h"
#include "platform/gui/CViewContainer.h"
#include "tests/platform/gui/TestPictures.h"

namespace {

// Counts living objects in two globals that the tracked subclasses raise in their constructors and
// lower in their destructors, so a test can tell when a last reference goes. The tests create
// views and bitmaps with new, hand them on, drop their own references with forget() and compare
// the counters. An object starts with one reference, its creator's. addView takes that reference
// over, while setBackground and the control constructors add one of their own to a bitmap.
int liveViews = 0;
int liveBitmaps = 0;

struct TrackedView : CView {
    explicit TrackedView(const CRect& r) : CView(r) { ++liveViews; }
    ~TrackedView() override { --liveViews; }
};

struct TrackedBitmap : CBitmap {
    explicit TrackedBitmap(const std::vector<uint8_t>& png) : CBitmap(png.data(), png.size()) { ++liveBitmaps; }
    ~TrackedBitmap() override { --liveBitmaps; }
};

class ReferenceCounts : public ::testing::Test {
protected:
    // The counters are shared by the tests, so each test starts from zero even if an earlier one
    // failed and left objects behind.
    void SetUp() override
    {
        liveViews = 0;
        liveBitmaps = 0;
    }
    std::vector<uint8_t> png = testpictures::stripPng(20, 10, {CColor{1, 2, 3, 255}, CColor{4, 5, 6, 255}});
};

TEST_F(ReferenceCounts, ReleasingTheFrameReleasesEveryViewAndPicture)
{
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* strip = new TrackedBitmap(png);
    auto* handle = new TrackedBitmap(png);
    frame->setBackground(strip);
    frame->addView(new CMovieButton(CRect(0, 0, 20, 10), nullptr, 1, strip));
    frame->addView(new CVerticalSlider(CRect(0, 20, 20, 78), nullptr, 2, CPoint(), 58, handle, strip));
    frame->addView(new CKnob(CRect(30, 0, 60, 30), nullptr, 3, strip, handle));
    auto* box = new CViewContainer(CRect(50, 50, 100, 100), frame, strip);
    box->addView(new TrackedView(CRect(0, 0, 10, 10)));
    frame->addView(box);
    frame->addView(new TrackedView(CRect(0, 90, 10, 100)));
    // The creator's own picture references go; the views keep theirs.
    strip->forget();
    handle->forget();
    EXPECT_EQ(liveBitmaps, 2);
    // Only the two TrackedView objects count here; the button, slider, knob and container are
    // plain classes.
    EXPECT_EQ(liveViews, 2);

    // strip has five holders here (frame, button, slider, knob, box) and handle two, so a single
    // reference not given back would leave a bitmap alive.
    frame->forget();
    EXPECT_EQ(liveBitmaps, 0);
    EXPECT_EQ(liveViews, 0);
}

TEST_F(ReferenceCounts, RememberedViewOutlivesItsContainer)
{
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* view = new TrackedView(CRect(0, 0, 10, 10));
    frame->addView(view);
    // Two references now, the frame's and the test's, so releasing the frame leaves one.
    view->remember();
    frame->forget();
    EXPECT_EQ(liveViews, 1);
    EXPECT_EQ(view->getFrame(), nullptr) << "a removed view forgets its frame";
    view->forget();
    EXPECT_EQ(liveViews, 0);
}

TEST_F(ReferenceCounts, RemoveViewWithoutForgetHandsTheReferenceBack)
{
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* view = new TrackedView(CRect(0, 0, 10, 10));
    EXPECT_TRUE(frame->addView(view));
    EXPECT_FALSE(frame->addView(view)) << "a view is added once";
    EXPECT_FALSE(frame->addView(nullptr));
    // With false the frame's reference is not dropped but passes to the test, which has to forget
    // the view itself.
    EXPECT_TRUE(frame->removeView(view, false));
    EXPECT_FALSE(frame->removeView(view));
    EXPECT_EQ(liveViews, 1);
    frame->forget();
    EXPECT_EQ(liveViews, 1);
    view->forget();
    EXPECT_EQ(liveViews, 0);
}

TEST_F(ReferenceCounts, ReplacingABackgroundReleasesTheOldOne)
{
    auto* view = new TrackedView(CRect(0, 0, 10, 10));
    auto* first = new TrackedBitmap(png);
    auto* second = new TrackedBitmap(png);
    view->setBackground(first);
    // The view is now the only holder, so setting another background must destroy first at once.
    first->forget();
    view->setBackground(second);
    second->forget();
    EXPECT_EQ(liveBitmaps, 1);
    view->setBackground(nullptr);
    EXPECT_EQ(liveBitmaps, 0);
    view->forget();
}

}  // namespace
