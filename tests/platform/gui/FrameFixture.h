// A small offscreen frame for control tests, with an image to draw it into.
#pragma once

#include <gtest/gtest.h>

#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"

// Gives control tests a 120 x 120 frame and an image of the same size to draw it into. A test adds
// views to the frame, changes them or sends clicks, then reads pixels through drawnPixel, which
// redraws the whole frame on each call. The fixture holds the frame's reference and releases it at
// the end.
class FrameFixture : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 120;
    static constexpr int32_t kHeight = 120;

    FrameFixture() : frame(new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, nullptr)), image(kWidth, kHeight) {}
    ~FrameFixture() override { frame->forget(); }

    // Draws the whole frame into image and answers the pixel at (x, y).
    CColor drawnPixel(int32_t x, int32_t y)
    {
        // Resets what an earlier drawing left in the context, then opens the update rectangle to
        // the full surface, since it bounds every clip.
        image.restoreDefaults();
        image.setUpdateRect(image.getSurfaceRect());
        frame->draw(&image);
        return image.getPixel(x, y);
    }

    void click(const CPoint& where, int32_t buttons = kLButton)
    {
        frame->onMouseDown(where, buttons);
        frame->onMouseUp(where, buttons);
    }

    CFrame* frame;
    COffscreenContext image;
};

// Returning an AssertionResult instead of a bool makes a failing EXPECT_TRUE print both colors.
// The casts to int print the channels as numbers.
inline ::testing::AssertionResult sameColor(const CColor& actual, const CColor& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.red) << ", " << int(actual.green) << ", "
                                         << int(actual.blue) << ", " << int(actual.alpha) << "), expected ("
                                         << int(expected.red) << ", " << int(expected.green) << ", "
                                         << int(expected.blue) << ", " << int(expected.alpha) << ")";
}
