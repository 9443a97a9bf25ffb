// Timers on Linux: no system timer reaches a plug-in, so frames fire due timers when pumped.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/gui/IPlatformTimer.h"

class PumpedTimer;

class TimerPump {
public:
    using Clock = std::chrono::steady_clock;

    // Editor thread: fires each running timer whose time has come, once, and schedules its
    // next tick a period after now. Timers started or stopped by a tick take effect at once.
    static void fireDue(Clock::time_point now);
    // Number of running timers (tests).
    static size_t runningCount();

private:
    friend class PumpedTimer;
    static std::vector<PumpedTimer*>& running();
    static bool isRunning(const PumpedTimer* timer);
};

class PumpedTimer : public IPlatformTimer {
public:
    explicit PumpedTimer(CVSTGUITimer& owner);
    ~PumpedTimer() override;
    void start(int32_t periodMs) override;
    void stop() override;

private:
    friend class TimerPump;
    CVSTGUITimer& owner;
    std::chrono::milliseconds period{100};
    TimerPump::Clock::time_point due;
};
