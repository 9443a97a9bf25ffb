// A vector-drawn rotary knob: a pie wedge for the value inside an elliptical ring, with an
// enabled and a disabled pair of colours and optional quantisation to a number of positions.
#pragma once

#include <cstdint>

#include "platform/gui/CColor.h"
#include "platform/gui/CKnob.h"

class CBMControlListener;

class CBMVKnob : public CKnob {
public:
    CBMVKnob(const CRect& size, CBMControlListener* listener, int32_t tag, const CColor& enabledRingColor,
             const CColor& enabledPieColor, const CColor& disabledRingColor, const CColor& disabledPieColor);

    // Editor thread: a disabled knob swallows presses and shows the disabled colours.
    virtual void setEnabled(bool on);
    // n positions (n - 1 intervals); n of 1 or less makes the knob continuous.
    virtual void setStepCount(int32_t n);
    virtual void setRingWidth(int32_t width, bool redraw);

    // Background picture, then the wedge from 129 degrees sweeping 6 + 270 x value, then the ring.
    void draw(CDrawContext* context) override;
    // Disabled: answers kMouseDownEventHandledButDontNeedMovedOrUpEvents and changes nothing.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Any thread: stores x quantised to the steps; not clamped.
    void setValue(float x) override;
    // Clamps into min .. max, then quantises as setValue does.
    void bounceValue() override;
    bool isTypeOf(const char* name) const override;

    bool isEnabled() const { return enabled; }
    // Intervals: positions - 1, 0 when continuous.
    int32_t getSteps() const { return steps; }
    int32_t getRingWidth() const { return ringWidth; }
    CColor getRingColor() const { return ringColor; }
    CColor getPieColor() const { return pieColor; }

protected:
    float quantised(float x) const;

    CColor enabledRingColor;
    CColor enabledPieColor;
    CColor disabledRingColor;
    CColor disabledPieColor;
    CColor ringColor;
    CColor pieColor;
    bool enabled = true;
    int32_t steps = 0;
    int32_t ringWidth = 1;
};
