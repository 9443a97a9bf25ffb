// STUB
#pragma once
#include "platform/gui/CControl.h"
#include "platform/gui/CColor.h"
class CBMVSlider : public CControl {
public:
    CBMVSlider(const CRect& s, CControlListener* l, int32_t t, CColor, CColor, CColor, int32_t) : CControl(s, l, t) {}
};
