// A periodic tick sent to a target as notify(timer, kMsgTimer), on the editor thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/CBaseObject.h"

class IPlatformTimer;

class CVSTGUITimer : public CBaseObject {
public:
    // One object for the whole program, so receivers may compare the pointer.
    static const char* const kMsgTimer;

    // The target is not owned; it must stop or release the timer before it goes.
    explicit CVSTGUITimer(CBaseObject* target, int32_t fireTime = 100);
    ~CVSTGUITimer() override;

    // Editor thread. Periods below 1 ms count as 1 ms.
    virtual bool start();
    virtual bool stop();
    virtual bool setFireTime(int32_t newFireTime);
    int32_t getFireTime() const { return fireTime; }
    bool isRunning() const { return running; }

    // Backend: one tick.
    void fire();

private:
    CBaseObject* target;
    int32_t fireTime;
    bool running = false;
    std::unique_ptr<IPlatformTimer> platformTimer;
};
