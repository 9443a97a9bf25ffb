// Timers: start, stop and period; the backend decides when a tick is due.
#include "platform/gui/CVSTGUITimer.h"

#include "platform/gui/IPlatformTimer.h"

// Turns backend ticks into notify calls on a target, with start and stop guarding the running flag
// that fire checks.
const char* const CVSTGUITimer::kMsgTimer = "CVSTGUITimer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerTarget, int32_t period)
    : target(timerTarget), fireTime(period < 1 ? 1 : period), platformTimer(createPlatformTimer(*this))
{
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start()
{
    // Without a backend timer the call fails and running stays as it was.
    if (platformTimer == nullptr)
        return false;
    platformTimer->start(fireTime);
    running = true;
    return true;
}

bool CVSTGUITimer::stop()
{
    if (running && platformTimer != nullptr)
        platformTimer->stop();
    running = false;
    return true;
}

bool CVSTGUITimer::setFireTime(int32_t newFireTime)
{
    fireTime = newFireTime < 1 ? 1 : newFireTime;
    // Starting again hands the new period to a backend timer that is already running.
    if (running)
        start();
    return true;
}

void CVSTGUITimer::fire()
{
    // A tick that arrives after stop is dropped here.
    if (running && target != nullptr)
        target->notify(this, kMsgTimer);
}
