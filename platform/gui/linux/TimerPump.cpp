// The pumped timers: a list of running timers walked by the frames' idle.
#include "platform/gui/linux/TimerPump.h"

#include <algorithm>

#include "platform/gui/CVSTGUITimer.h"

std::vector<PumpedTimer*>& TimerPump::running()
{
    static std::vector<PumpedTimer*> timers;
    return timers;
}

bool TimerPump::isRunning(const PumpedTimer* timer)
{
    const auto& timers = running();
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

size_t TimerPump::runningCount() { return running().size(); }

void TimerPump::fireDue(Clock::time_point now)
{
    // A tick may start, stop or delete timers: walk a copy and re-check each one.
    const std::vector<PumpedTimer*> snapshot = running();
    for (PumpedTimer* timer : snapshot) {
        if (!isRunning(timer) || timer->due > now)
            continue;
        timer->due = now + timer->period;
        timer->owner.fire();
    }
}

PumpedTimer::PumpedTimer(CVSTGUITimer& timerOwner) : owner(timerOwner) {}

PumpedTimer::~PumpedTimer() { stop(); }

void PumpedTimer::start(int32_t periodMs)
{
    period = std::chrono::milliseconds(periodMs < 1 ? 1 : periodMs);
    due = TimerPump::Clock::now() + period;
    if (!TimerPump::isRunning(this))
        TimerPump::running().push_back(this);
}

void PumpedTimer::stop()
{
    auto& timers = TimerPump::running();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

std::unique_ptr<IPlatformTimer> createPlatformTimer(CVSTGUITimer& owner)
{
    return std::make_unique<PumpedTimer>(owner);
}
