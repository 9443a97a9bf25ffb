// A view with a value in a range, a tag and a listener; the base of every control.
#pragma once

#include <cstdint>

#include "platform/gui/CView.h"

class CControlListener;

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    ~CControl() override;

    // Any thread: stores the value (not clamped; NaN is ignored). A changed value makes the
    // control dirty until it is drawn or invalidated.
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    // The value at the last redraw or invalidation.
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }

    virtual void setTag(int32_t val) { tag = val; }
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* val) { listener = val; }
    CControlListener* getListener() const { return listener; }

    // Clamps the value into min .. max (NaN becomes min).
    virtual void bounceValue();
    // True for a left click with Control and no other button or modifier: the gesture that
    // resets a control to its default. Only a test: the caller sets the value.
    virtual bool checkDefaultValue(int32_t buttons);

    // Editor thread: a user gesture starts or ends; the frame's editor and the listener hear.
    virtual void beginEdit();
    virtual void endEdit();

    // Dirty when marked or when the value differs from the one last drawn.
    void setDirty(bool state = true) override;
    bool isDirty() const override;

    bool isTypeOf(const char* name) const override;

protected:
    // Sets the value, clamps it, and tells the listener when it changed; true if it did.
    bool changeValue(float newValue);
    // val clamped into min .. max (NaN becomes min).
    float boundedValue(float val) const;
    // The value as 0 .. 1 of the range: clamped, 0 for NaN or an empty range.
    float getNormalizedValue() const;
    // Sets the value from 0 .. 1 of the range.
    void setNormalizedValue(float normalized);
    // The picture state (0 .. states - 1) that shows a normalized value.
    static int32_t stateForValue(float normalized, int32_t states);
    // Draws the image of a vertical strip (states images of imageHeight, the first at offset)
    // that shows the current value, then marks the control drawn.
    void drawValueImage(CDrawContext* context, const CPoint& offset, int32_t states, int32_t imageHeight);

    CControlListener* listener;
    int32_t tag;
    float value = 0.0f;
    float oldValue = 0.0f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
};
