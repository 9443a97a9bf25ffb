// Mouse routing in view containers: the modifier-click offer, hit order, press tracking.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/CFrame.h"
#include "tests/platform/gui/RecordingListener.h"

namespace {

// A control that counts what reaches it.
struct ProbeControl : CControl {
    using CControl::CControl;
    // Reports the press as handled, which makes this control the target of the moves and the
    // release that follow.
    CMouseEventResult onMouseDown(const CPoint&, int32_t buttons) override
    {
        ++downs;
        lastButtons = buttons;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(const CPoint&, int32_t) override
    {
        ++moves;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(const CPoint&, int32_t) override
    {
        ++ups;
        return kMouseEventHandled;
    }
    int downs = 0, moves = 0, ups = 0;
    int32_t lastButtons = 0;
};

struct FrameDeleter {
    // Gives up the reference instead of deleting, since a frame is reference counted and releases
    // its views when it goes.
    void operator()(CFrame* frame) const { frame->forget(); }
};
using FramePtr = std::unique_ptr<CFrame, FrameDeleter>;

// The new frame's only reference goes to the smart pointer, so tests hand out frame.get() but
// never forget the frame themselves.
FramePtr offscreenFrame() { return FramePtr(new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr)); }

// One row of the routing table: what is pressed, what the listener would answer and which side
// should hear of it. Where offered is false the answer has no effect, which the plain-press rows
// show by setting 1 and still expecting the control to get the press.
struct ModifierCase {
    int32_t buttons;
    int32_t listenerAnswer;
    bool offered;        // controlModifierClicked is called
    bool controlSeesIt;  // the control's onMouseDown runs
};

class ModifierClickRouting : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(ModifierClickRouting, OffersModifierPressesToTheListenerFirst)
{
    const ModifierCase c = GetParam();
    FramePtr frame = offscreenFrame();
    RecordingListener listener;
    listener.modifierAnswer = c.listenerAnswer;
    auto* control = new ProbeControl(CRect(10, 10, 50, 50), &listener, 7);
    frame->addView(control);

    frame->onMouseDown(CPoint(20, 20), c.buttons);

    // The exact count also catches a press that is offered twice.
    EXPECT_EQ(listener.modifierClicks.size(), c.offered ? 1u : 0u);
    if (c.offered) {
        // Button and modifiers arrive together in one mask, with nothing stripped.
        EXPECT_EQ(listener.modifierClicks[0], c.buttons);
    }
    EXPECT_EQ(control->downs, c.controlSeesIt ? 1 : 0);
    if (c.controlSeesIt) {
        EXPECT_EQ(control->lastButtons, c.buttons);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ButtonsAndAnswers, ModifierClickRouting,
    ::testing::Values(ModifierCase{kLButton, 1, false, true},               // plain press: never offered
                      ModifierCase{kMButton, 1, false, true},               // middle alone is no modifier
                      ModifierCase{kRButton, 0, true, true},                // offered, declined
                      ModifierCase{kRButton, 1, true, false},               // offered, consumed
                      ModifierCase{kLButton | kShift, 0, true, true},
                      ModifierCase{kLButton | kShift, 1, true, false},
                      ModifierCase{kLButton | kControl, 0, true, true},
                      ModifierCase{kLButton | kControl, 1, true, false},
                      ModifierCase{kLButton | kAlt, 0, true, true},
                      ModifierCase{kLButton | kAlt, 1, true, false},
                      ModifierCase{kLButton | kControl | kShift | kAlt, 1, true, false},
                      ModifierCase{kLButton | kShift, 2, true, false}));  // any non-zero consumes

TEST(ViewContainerMouse, ConsumedPressSendsNoMovesOrReleaseToTheControl)
{
    FramePtr frame = offscreenFrame();
    RecordingListener listener;
    listener.modifierAnswer = 1;
    auto* control = new ProbeControl(CRect(10, 10, 50, 50), &listener, 7);
    frame->addView(control);

    // This result means that the press is handled and no gesture follows. The move and release
    // below are inside the control's rectangle, so only that result keeps them away from it.
    EXPECT_EQ(frame->onMouseDown(CPoint(20, 20), kLButton | kShift), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->onMouseMoved(CPoint(25, 25), kLButton | kShift);
    frame->onMouseUp(CPoint(25, 25), kLButton | kShift);
    EXPECT_EQ(control->moves, 0);
    EXPECT_EQ(control->ups, 0);
}

TEST(ViewContainerMouse, ControlWithoutListenerGetsModifierPressDirectly)
{
    FramePtr frame = offscreenFrame();
    // With no listener there is nobody to offer the right click to, so the press goes straight to
    // the control.
    auto* control = new ProbeControl(CRect(10, 10, 50, 50), nullptr, 7);
    frame->addView(control);
    frame->onMouseDown(CPoint(20, 20), kRButton);
    EXPECT_EQ(control->downs, 1);
}

TEST(ViewContainerMouse, TopmostVisibleViewTakesThePressAndKeepsTheGesture)
{
    FramePtr frame = offscreenFrame();
    auto* below = new ProbeControl(CRect(0, 0, 60, 60), nullptr, 1);
    auto* above = new ProbeControl(CRect(20, 20, 80, 80), nullptr, 2);
    frame->addView(below);
    // Added last, so it lies on top where the two overlap, from 20 to 60 in both directions; (30,
    // 30) is in that area.
    frame->addView(above);

    frame->onMouseDown(CPoint(30, 30), kLButton);
    frame->onMouseMoved(CPoint(5, 5), kLButton);  // outside `above`, still its gesture
    frame->onMouseUp(CPoint(5, 5), kLButton);
    EXPECT_EQ(above->downs, 1);
    EXPECT_EQ(above->moves, 1);
    EXPECT_EQ(above->ups, 1);
    EXPECT_EQ(below->downs, 0);

    // A hidden view is passed over in the search, so the same point now reaches the view
    // underneath.
    above->setVisible(false);
    frame->onMouseDown(CPoint(30, 30), kLButton);
    EXPECT_EQ(below->downs, 1);
}

TEST(ViewContainerMouse, RemovingThePressedViewDuringTheGestureIsSafe)
{
    FramePtr frame = offscreenFrame();
    auto* control = new ProbeControl(CRect(0, 0, 60, 60), nullptr, 1);
    frame->addView(control);
    frame->onMouseDown(CPoint(10, 10), kLButton);
    // The frame held the only reference, so control dangles from here on and the checks below may
    // use nothing but the frame's results.
    frame->removeView(control);  // releases it
    EXPECT_EQ(frame->onMouseMoved(CPoint(12, 12), kLButton), kMouseEventNotHandled);
    EXPECT_EQ(frame->onMouseUp(CPoint(12, 12), kLButton), kMouseEventNotHandled);
}

TEST(ViewContainerMouse, NestedContainerTranslatesPointsAndDrawsChildrenAtItsOrigin)
{
    FramePtr frame = offscreenFrame();
    auto* box = new CViewContainer(CRect(40, 40, 90, 90), frame.get());
    auto* control = new ProbeControl(CRect(0, 0, 10, 10), nullptr, 1);
    // The control joins the box before the box joins the frame, yet it must report that frame
    // afterwards.
    box->addView(control);
    frame->addView(box);
    EXPECT_EQ(control->getFrame(), frame.get());

    frame->onMouseDown(CPoint(45, 45), kLButton);  // (5, 5) inside the box
    EXPECT_EQ(control->downs, 1);
    frame->onMouseDown(CPoint(5, 5), kLButton);    // the control's own rectangle, but outside the box
    EXPECT_EQ(control->downs, 1);
    // toFrame adds the box's corner at (40, 40) to the control's own (0, 0, 10, 10).
    EXPECT_EQ(box->toFrame(control->getViewSize()), CRect(40, 40, 50, 50));
}

}  // namespace
