// STUB
#pragma once
#include <string>
#include "platform/gui/CControlListener.h"
#include "platform/gui/CControl.h"
class CTypogridResource;
class CBMNumerical : public CControl {
public:
    CBMNumerical(const CRect& s, CControlListener* l, int32_t t, CTypogridResource*, int32_t, bool) : CControl(s, l, t) {}
    void setText(const char* s) { text = s; setDirty(true); }
    std::string text;
    CMouseEventResult onMouseDown(const CPoint&, int32_t b) override { if (!(b & kLButton)) return kMouseEventNotHandled; beginEdit(); return kMouseEventHandled; }
    CMouseEventResult onMouseUp(const CPoint&, int32_t) override { endEdit(); return kMouseEventHandled; }
    bool isTypeOf(const char* n) const override { return isName(n, "CBMNumerical") || CControl::isTypeOf(n); }
};
