// A frame's window on Windows: a child of the host's HWND, double buffered through GDI+.
#pragma once

#include <memory>

#include "platform/gui/IPlatformFrame.h"

class Win32PlatformFrame : public IPlatformFrame {
public:
    // Editor thread. A null parent makes an offscreen frame (back buffer only, a pointer of its
    // own); a parent that is no window of this process leaves the frame without a window.
    Win32PlatformFrame(CFrame& frame, void* parentWindow, const CRect& size);
    ~Win32PlatformFrame() override;

    void pumpEvents() override;
    CDrawContext* beginDraw() override;
    void endDraw(const std::vector<CRect>& updated) override;
    bool hasLiveWindow() const override;
    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override;
    void setPointerHidden(bool hidden) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
