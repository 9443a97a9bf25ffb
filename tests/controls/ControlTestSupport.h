// Shared by the control tests: a listener that records what controls tell the editor, and an
// offscreen frame to press, drag and draw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CBMControlListener.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"

struct EditorSideListener : CBMControlListener {
    void valueChanged(CControl* control) override
    {
        values.push_back(control->getValue());
        events.push_back("value");
    }
    void tagValueChanged(int32_t, float) override { events.push_back("tag"); }
    void selectVoiceOfNeuron(CBMNeuron* neuron) override
    {
        selectedNeurons.push_back(neuron);
        events.push_back("select");
    }
    void controlBeginEdit(CControl*) override
    {
        ++begins;
        events.push_back("begin");
    }
    void controlEndEdit(CControl*) override
    {
        ++ends;
        events.push_back("end");
    }

    std::vector<float> values;
    std::vector<CBMNeuron*> selectedNeurons;
    std::vector<std::string> events;
    int begins = 0;
    int ends = 0;
};

// An offscreen frame of the given size; controls added to it are released with it.
class OffscreenFrameTest : public ::testing::Test {
protected:
    explicit OffscreenFrameTest(int32_t width = 200, int32_t height = 120)
        : frame(new CFrame(CRect(0, 0, width, height), nullptr, nullptr)), image(width, height)
    {
    }
    ~OffscreenFrameTest() override
    {
        if (frame != nullptr)
            frame->forget();
    }

    // Paints the image with background, then draws the whole frame over it.
    void drawFrame(const CColor& background = CColor{60, 60, 60, 255})
    {
        image.restoreDefaults();
        image.setUpdateRect(image.getSurfaceRect());
        image.setFillColor(background);
        image.drawRect(image.getSurfaceRect(), kDrawFilled);
        frame->draw(&image);
        image.flush();
    }

    void press(const CPoint& where, int32_t buttons = kLButton) { frame->onMouseDown(where, buttons); }
    void move(const CPoint& where, int32_t buttons = kLButton) { frame->onMouseMoved(where, buttons); }
    void release(const CPoint& where, int32_t buttons = kLButton) { frame->onMouseUp(where, buttons); }

    CFrame* frame;
    COffscreenContext image;
};

inline std::string outputPath(const char* name) { return std::string(OSTIN_TEST_OUTPUT_DIR) + "/" + name; }
