// STUB
#pragma once
#include "controls/CBMNumerical.h"
class CBMK3Numerical : public CBMNumerical {
public:
    CBMK3Numerical(const CRect& s, CControlListener* l, int32_t t, CTypogridResource* f, int32_t w) : CBMNumerical(s, l, t, f, w, true) {}
    CMouseEventResult onMouseMoved(const CPoint& w, int32_t b) override { if (!(b & kLButton)) return kMouseEventHandled; float v = value + float((anchor - w.v) / 5); if (v != value) { value = v; bounceValue(); if (listener) listener->valueChanged(this); anchor = w.v; } return kMouseEventHandled; }
    CMouseEventResult onMouseDown(const CPoint& w, int32_t b) override { anchor = w.v; return CBMNumerical::onMouseDown(w, b); }
    int32_t anchor = 0;
};
