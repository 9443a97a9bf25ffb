// STUB
#pragma once
#include <set>
#include "editor/CBMControl.h"
class OstinFilterControl : public CBMControl {
public:
    OstinFilterControl(const CRect& s, CBMControlListener* l, int32_t f, int32_t w, int32_t fb) : CBMControl(s, l, f), ft(f), wt(w), fbt(fb) {}
    void setValueForTag(int32_t t, float v) override { if (t == ft) freq = v; else if (t == wt) width = v; else if (t == fbt) feedback = v; }
    std::set<int32_t> collectTags() const override { return {ft, wt, fbt}; }
    int32_t ft, wt, fbt; float freq = 0, width = 0, feedback = 0;
};
