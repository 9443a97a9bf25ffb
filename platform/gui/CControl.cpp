// Controls: value, range, tag, listener, gestures and the default-value click.
#include "platform/gui/CControl.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CFrame.h"

CControl::CControl(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                   CBitmap* background)
    : CView(rect), listener(controlListener), tag(controlTag)
{
    if (background != nullptr)
        setBackground(background);
}

CControl::~CControl() = default;

void CControl::setValue(float val)
{
    // NaN is ignored and the old value stays. The range is not applied here; changeValue calls
    // bounceValue afterwards for that.
    if (!std::isnan(val))
        value = val;
}

void CControl::bounceValue() { value = boundedValue(value); }

float CControl::boundedValue(float val) const
{
    // NaN needs its own test because val < vmin is false for it.
    if (std::isnan(val) || val < vmin)
        return vmin;
    return val > vmax ? vmax : val;
}

bool CControl::checkDefaultValue(int32_t buttons)
{
    constexpr int32_t relevant = kLButton | kMButton | kRButton | kShift | kControl | kAlt;
    // Masking drops unrelated bits, while a further button, Shift or Alt still makes the
    // comparison fail.
    return (buttons & relevant) == (kLButton | kControl);
}

void CControl::beginEdit()
{
    if (CFrame* frame = getFrame())
        frame->beginEdit(tag);
    if (listener != nullptr)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    if (CFrame* frame = getFrame())
        frame->endEdit(tag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    // isDirty also compares oldValue with value, so without this the control would stay dirty
    // after a redraw.
    if (!state)
        oldValue = value;
}

bool CControl::isDirty() const { return CView::isDirty() || oldValue != value; }

bool CControl::isTypeOf(const char* name) const
{
    return isName(name, "CControl") || CView::isTypeOf(name);
}

bool CControl::changeValue(float newValue)
{
    const float before = value;
    setValue(newValue);
    bounceValue();
    // Compared after clamping: in a range of 0 to 1 with value 1, a request for 1.5 ends at 1
    // again and the listener hears nothing.
    if (value == before)
        return false;
    if (listener != nullptr)
        listener->valueChanged(this);
    return true;
}

float CControl::getNormalizedValue() const
{
    const float range = vmax - vmin;
    // The negated test catches an empty, reversed or NaN range before the division.
    if (!(range > 0.0f) || std::isnan(value))
        return 0.0f;
    const float normalized = (value - vmin) / range;
    return normalized < 0.0f ? 0.0f : (normalized > 1.0f ? 1.0f : normalized);
}

void CControl::setNormalizedValue(float normalized) { setValue(vmin + normalized * (vmax - vmin)); }

int32_t CControl::stateForValue(float normalized, int32_t states)
{
    if (states <= 1 || !(normalized > 0.0f))
        return 0;
    if (normalized >= 1.0f)
        return states - 1;
    // Adding 0.5 before the cast rounds to the nearest state: with 5 states, 0.4 gives 0.4 * 4 +
    // 0.5 = 2.1, so state 2.
    return static_cast<int32_t>(normalized * static_cast<float>(states - 1) + 0.5f);
}

void CControl::drawValueImage(CDrawContext* context, const CPoint& offset, int32_t states, int32_t imageHeight)
{
    if (pBackground != nullptr) {
        const int32_t state = stateForValue(getNormalizedValue(), states);
        // States are stacked downwards in one picture: with imageHeight 20, state 2 starts 40
        // below offset.v.
        pBackground->draw(context, size, CPoint(offset.h, offset.v + state * imageHeight));
    }
    // Runs without a background too, so the control does not remain dirty.
    setDirty(false);
}
