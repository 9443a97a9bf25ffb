// An XY pad with one ring handle carrying an x and a y tag.
#pragma once

#include "controls/CMultiXYControl.h"

class CVSliderHandle;

class CVMultiXYControl : public CMultiXYControl {
public:
    // The handle is a tenth of the view's width square; the control's own tag is xTag + 500.
    CVMultiXYControl(const CRect& size, CBMControlListener* listener, int32_t xTag, int32_t yTag);

    // Only ring handles answer.
    CSliderHandle* findHandle(int32_t partTag) const override;
};
