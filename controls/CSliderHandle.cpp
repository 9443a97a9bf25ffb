// Handle values and their tags.
#include "controls/CSliderHandle.h"

#include <cmath>

#include "controls/PadMath.h"

// Holds a handle's three unit values and routes tagged reads and writes to them. Setters and
// setValue all go through storeUnit, which drops NaN, clamps and reports whether the number
// changed. The vertical value is kept inverted, so setValue and getValue flip it for yTag: writing
// 0.75 stores yInv 0.25 and reads back 0.75.
CSliderHandle::CSliderHandle(int32_t xParameterTag, int32_t yParameterTag, int32_t pressedParameterTag)
    : xTag(xParameterTag), yTag(yParameterTag), pressedTag(pressedParameterTag)
{
}

CSliderHandle::~CSliderHandle() = default;

bool CSliderHandle::storeUnit(float& field, float value)
{
    if (std::isnan(value))
        return false;
    const float stored = PadMath::clampUnit(value);
    if (stored == field)
        return false;
    field = stored;
    return true;
}

void CSliderHandle::setX(float value) { storeUnit(x, value); }

void CSliderHandle::setYInv(float value) { storeUnit(yInv, value); }

void CSliderHandle::setPressed(float value) { storeUnit(pressed, value); }

bool CSliderHandle::setValue(float value, int32_t tag)
{
    // NaN must stop here: clampUnit turns it into 0, so under yTag it would reach storeUnit as a
    // valid 1.
    if (tag < 0 || std::isnan(value))
        return false;
    if (tag == xTag)
        return storeUnit(x, value);
    if (tag == yTag)
        return storeUnit(yInv, 1.0f - PadMath::clampUnit(value));
    if (tag == pressedTag)
        return storeUnit(pressed, value);
    return false;
}

float CSliderHandle::getValue(int32_t tag) const
{
    if (tag < 0)
        return 0.0f;
    if (tag == xTag)
        return x;
    if (tag == yTag)
        return 1.0f - yInv;
    if (tag == pressedTag)
        return pressed;
    return 0.0f;
}

bool CSliderHandle::carriesTag(int32_t tag) const
{
    return tag >= 0 && (tag == xTag || tag == yTag || tag == pressedTag);
}
