// An offscreen image with a plain background that one control at a time is drawn onto.
#pragma once

#include <string>

#include "platform/gui/CView.h"
#include "platform/gui/cairo/COffscreenContext.h"

class ControlCanvas {
public:
    ControlCanvas(int32_t width, int32_t height, const CColor& background)
        : image(width, height), backgroundColor(background)
    {
        clear();
    }

    void clear()
    {
        image.restoreDefaults();
        image.setUpdateRect(image.getSurfaceRect());
        image.setFillColor(backgroundColor);
        image.drawRect(image.getSurfaceRect(), kDrawFilled);
    }
    // Clears and draws view in a fresh context state.
    void drawOnly(CView& view)
    {
        clear();
        image.restoreDefaults();
        view.draw(&image);
        image.flush();
    }
    CColor pixel(int32_t x, int32_t y) { return image.getPixel(x, y); }
    // Writes the picture to the tests' output folder.
    bool save(const std::string& name) { return image.savePng((std::string(OSTIN_TEST_OUTPUT_DIR "/") + name).c_str()); }

    COffscreenContext image;

private:
    CColor backgroundColor;
};
