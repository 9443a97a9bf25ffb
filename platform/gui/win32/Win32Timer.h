// Timers on Windows: SetTimer on a hidden message window of the calling thread, one id per start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/IPlatformTimer.h"

class Win32Timer : public IPlatformTimer {
public:
    explicit Win32Timer(CVSTGUITimer& owner);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    // Editor thread.
    void start(int32_t periodMs) override;
    void stop() override;

    // Running timers and message windows in the process (tests and leak checks).
    static size_t runningCount();
    static size_t windowCount();

private:
    friend class Win32TimerWindow;
    CVSTGUITimer& owner;
    uintptr_t id = 0;     // 0 while stopped
    void* window = nullptr;  // the HWND it runs on
};
