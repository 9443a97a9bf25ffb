// A frame without a window: drawn into an image, its events injected by the caller.
#pragma once

#include <memory>

#include "platform/gui/IPlatformFrame.h"

class COffscreenContext;

class OffscreenPlatformFrame : public IPlatformFrame {
public:
    OffscreenPlatformFrame(int32_t width, int32_t height);
    ~OffscreenPlatformFrame() override;

    void pumpEvents() override;
    CDrawContext* beginDraw() override;
    void endDraw(const std::vector<CRect>& updated) override;
    bool hasLiveWindow() const override { return false; }
    // A pointer of its own: where it was last put, and whether it is hidden.
    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override { pointer = screen; }
    void setPointerHidden(bool hidden) override { pointerHidden = hidden; }

private:
    std::unique_ptr<COffscreenContext> image;
    CPoint pointer;
    bool pointerHidden = false;
};
