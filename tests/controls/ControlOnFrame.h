// An offscreen frame holding one control under test, with the traffic it sends the editor
// and helpers for mouse gestures and for pictures of what it draws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "TagTraffic.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"

class ControlOnFrame : public ::testing::Test {
protected:
    static constexpr int32_t kFrameWidth = 160;
    static constexpr int32_t kFrameHeight = 100;

    ControlOnFrame() : frame(new CFrame(CRect(0, 0, kFrameWidth, kFrameHeight), nullptr, &traffic)) {}
    ~ControlOnFrame() override { frame->forget(); }

    // Adds the control, draws everything once and forgets the traffic so far.
    template <typename Control>
    Control* place(Control* control)
    {
        frame->addView(control);
        frame->idle();
        traffic.clear();
        return control;
    }

    void press(int32_t x, int32_t y, int32_t buttons = kLButton) { frame->onMouseDown(CPoint(x, y), buttons); }
    void moveTo(int32_t x, int32_t y, int32_t buttons = kLButton) { frame->onMouseMoved(CPoint(x, y), buttons); }
    void release(int32_t x, int32_t y) { frame->onMouseUp(CPoint(x, y), 0); }
    // Press at (x, y), move by (dx, dy) in steps of at most one pixel per axis, release.
    void drag(int32_t x, int32_t y, int32_t dx, int32_t dy)
    {
        press(x, y);
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int32_t i = 1; i <= steps; ++i)
            moveTo(x + dx * i / steps, y + dy * i / steps);
        release(x + dx, y + dy);
    }

    // The whole frame drawn into a fresh transparent image.
    COffscreenContext& drawnFrame()
    {
        image = std::make_unique<COffscreenContext>(kFrameWidth, kFrameHeight);
        frame->draw(image.get());
        return *image;
    }

    TagTraffic traffic;
    CFrame* frame;
    std::unique_ptr<COffscreenContext> image;
};
