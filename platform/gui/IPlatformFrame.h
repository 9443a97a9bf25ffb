// The window behind a frame: events in, pixels out. Each backend implements it.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"

class CDrawContext;
class CFrame;

class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;

    // Editor thread: delivers the window's queued events to the frame and fires due timers.
    virtual void pumpEvents() = 0;
    // Editor thread: the context of the frame's back buffer (null when there is none).
    virtual CDrawContext* beginDraw() = 0;
    // Editor thread: shows the redrawn areas (frame coordinates).
    virtual void endDraw(const std::vector<CRect>& updated) = 0;
    // Whether a system window exists and is still alive.
    virtual bool hasLiveWindow() const = 0;

    // Editor thread: the pointer's position on the screen; false when it cannot be known.
    virtual bool getPointerPosition(CPoint& screen) = 0;
    // Editor thread: moves the pointer to a position on the screen.
    virtual void setPointerPosition(const CPoint& screen) = 0;
    // Editor thread: hides the pointer over the window or shows it again. Calls alternate
    // (the frame sees to it); a backend whose window goes shows the pointer again.
    virtual void setPointerHidden(bool hidden) = 0;
};

// The backend for a frame: a child window of parentWindow, or an offscreen image when
// parentWindow is null.
std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame& frame, void* parentWindow,
                                                    const CRect& size);
