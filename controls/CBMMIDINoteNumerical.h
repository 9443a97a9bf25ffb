// STUB
#pragma once
#include "controls/CBMNumerical.h"
class CBMMIDINoteNumerical : public CBMNumerical {
public:
    CBMMIDINoteNumerical(const CRect& s, CControlListener* l, int32_t t, CTypogridResource* f) : CBMNumerical(s, l, t, f, 4, false) {}
};
