// A frame's window on X11: a child of the host's window on a display connection of our own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/IPlatformFrame.h"

class X11PlatformFrame : public IPlatformFrame {
public:
    // Editor thread. A parent that does not exist leaves the frame without a window.
    X11PlatformFrame(CFrame& frame, uintptr_t parentWindow, const CRect& size);
    ~X11PlatformFrame() override;

    void pumpEvents() override;
    CDrawContext* beginDraw() override;
    void endDraw(const std::vector<CRect>& updated) override;
    bool hasLiveWindow() const override;
    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override;
    void setPointerHidden(bool hidden) override;

    // The window's id (0 without a window); tests look it up on their own connection.
    uintptr_t getWindowId() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
