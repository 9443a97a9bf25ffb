// The delay page's filter field: frequency across, feedback up (width with Ctrl), drawn as a
// centre mark between two brackets pushed apart by the band width.
#pragma once

#include <cstdint>
#include <set>

#include "controls/Kestrel3FilterControl.h"

class OstinFilterControl : public Kestrel3FilterControl {
public:
    // Editor thread; the width tag is the editor's tag for the width handle, not a parameter index.
    OstinFilterControl(const CRect& size, CBMControlListener* listener, int32_t freqTag, int32_t widthTag,
                       int32_t feedbackTag);

    void draw(CDrawContext* context) override;
    // Left button only: the pointer's place in the field reports frequency, and feedback or
    // (with Ctrl) width, each only when it differs from the shown value. The shown values
    // change when the editor echoes them through setValueForTag.
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    void setValueForTag(int32_t partTag, float value) override;
    float getTagValue(int32_t partTag) const override;
    std::set<int32_t> collectTags() const override;
    bool isTypeOf(const char* name) const override;

protected:
    int32_t feedbackTag;
    float feedback = 1.0f;

private:
    void drawCentreMark(CDrawContext* context, int32_t cx, int32_t cy) const;
    void drawBrackets(CDrawContext* context, int32_t leftEnd, int32_t rightEnd, int32_t cy) const;
};
