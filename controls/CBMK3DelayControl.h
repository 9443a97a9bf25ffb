// A delay-time read-out: milliseconds, or tempo-synchronised divisions 0 .. 15.
#pragma once

#include "controls/CBMK3Numerical.h"

class CBMK3DelayControl : public CBMK3Numerical {
public:
    enum SyncMode : int32_t { kMilliseconds = 0, kSynchronised = 1 };
    static constexpr float kSyncMaximum = 15.0f;

    // Four digits over msMinimum .. msMaximum; shows the text the editor sets (no auto format).
    CBMK3DelayControl(const CRect& size, CControlListener* listener, int32_t tag, CTypogridResource* font,
                      float msMinimum, float msMaximum);

    // Synchronised: steps of 1 wherever the press lands.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Any thread: also kept as the value of the current mode.
    void setValue(float v) override;
    bool isTypeOf(const char* name) const override;

    // Any thread: keeps the value of the mode left, restores range and value of the mode
    // entered; an unknown mode changes only the mode number.
    virtual void setSyncMode(int32_t mode);

    int32_t getSyncMode() const { return syncMode; }

protected:
    int32_t syncMode = kMilliseconds;
    float msMinimum;
    float msMaximum;
    float msValue;
    float syncValue = 0.0f;
};
