// Timers driven by the frames' pump: due ticks only, once per pump, safe against changes
// made inside a tick.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/CFrame.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/linux/TimerPump.h"

namespace {

using namespace std::chrono_literals;

// Runs timers without long waits by handing TimerPump::fireDue times ahead of the real clock. Each
// timer reports to a TickTarget, which counts ticks, remembers the sender and can run onTick to
// change timers in the middle of a pump. Running timers are shared state behind TimerPump, so a
// test has to release its own before it ends.
struct TickTarget : CBaseObject {
    CMessageResult notify(CBaseObject* sender, const char* message) override
    {
        if (message == CVSTGUITimer::kMsgTimer) {
            ++ticks;
            lastSender = sender;
            if (onTick)
                onTick();
        }
        return kMessageNotified;
    }
    int ticks = 0;
    CBaseObject* lastSender = nullptr;
    std::function<void()> onTick;
};

TEST(Timers, FireWhenDueOncePerPump)
{
    TickTarget target;
    auto* timer = new CVSTGUITimer(&target, 25);
    // Taken before the timer starts, so the first due time is no earlier than start + 25 ms.
    const auto start = TimerPump::Clock::now();
    timer->start();
    TimerPump::fireDue(start);
    EXPECT_EQ(target.ticks, 0) << "not due yet";
    TimerPump::fireDue(start + 1s);
    EXPECT_EQ(target.ticks, 1) << "a late pump fires once, not forty times";
    EXPECT_EQ(target.lastSender, timer);
    // The next tick is due 25 ms after the late pump, so 10 ms is too early.
    TimerPump::fireDue(start + 1s + 10ms);
    EXPECT_EQ(target.ticks, 1);
    TimerPump::fireDue(start + 1s + 25ms);
    EXPECT_EQ(target.ticks, 2);
    timer->stop();
    TimerPump::fireDue(start + 10s);
    EXPECT_EQ(target.ticks, 2);
    timer->forget();
    EXPECT_EQ(TimerPump::runningCount(), 0u);
}

TEST(Timers, ATickMayStopOrReleaseAnyTimer)
{
    TickTarget first;
    TickTarget second;
    auto* a = new CVSTGUITimer(&first, 10);
    auto* b = new CVSTGUITimer(&second, 10);
    a->start();
    b->start();
    // a was started first and ticks first, so second must get no tick once b is gone.
    first.onTick = [&] {
        b->forget();  // the other timer goes in the middle of the walk
        b = nullptr;
    };
    TimerPump::fireDue(TimerPump::Clock::now() + 1s);
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.ticks, 0);

    // A timer may also stop itself: the first pump below brings its second tick, the next one
    // none.
    first.onTick = [&] { a->stop(); };
    TimerPump::fireDue(TimerPump::Clock::now() + 2s);
    TimerPump::fireDue(TimerPump::Clock::now() + 3s);
    EXPECT_EQ(first.ticks, 2);
    a->forget();
    EXPECT_EQ(TimerPump::runningCount(), 0u);
}

TEST(Timers, ReleasingARunningTimerStopsIt)
{
    TickTarget target;
    auto* timer = new CVSTGUITimer(&target, 0);  // a period below 1 ms counts as 1 ms
    EXPECT_EQ(timer->getFireTime(), 1);
    timer->start();
    timer->forget();
    TimerPump::fireDue(TimerPump::Clock::now() + 1s);
    EXPECT_EQ(target.ticks, 0);
}

TEST(Timers, FrameIdleFiresDueTimers)
{
    TickTarget target;
    auto* timer = new CVSTGUITimer(&target, 1);
    timer->start();
    auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr, nullptr);
    // The time limit keeps the loop from hanging the test if no tick arrives.
    const auto until = TimerPump::Clock::now() + 2s;
    while (target.ticks == 0 && TimerPump::Clock::now() < until)
        frame->idle();
    EXPECT_GE(target.ticks, 1);
    frame->forget();
    timer->forget();
}

}  // namespace
