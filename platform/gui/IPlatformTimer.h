// The backend's clock behind a CVSTGUITimer.
#pragma once

#include <cstdint>
#include <memory>

class CVSTGUITimer;

class IPlatformTimer {
public:
    virtual ~IPlatformTimer() = default;
    // Editor thread: fire the owner's tick every periodMs milliseconds from now on.
    virtual void start(int32_t periodMs) = 0;
    virtual void stop() = 0;
};

// Ticks call owner.fire() on the editor thread.
std::unique_ptr<IPlatformTimer> createPlatformTimer(CVSTGUITimer& owner);
