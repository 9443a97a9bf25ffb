// STUB
#pragma once
#include "controls/CBMK3Numerical.h"
class CBMK3DelayControl : public CBMK3Numerical {
public:
    CBMK3DelayControl(const CRect& s, CControlListener* l, int32_t t, CTypogridResource* f, float, float) : CBMK3Numerical(s, l, t, f, 4) {}
    void setSyncMode(int m) { mode = m; }
    int mode = 0;
};
