// STUB
#pragma once
#include <set>
#include "editor/CBMControl.h"
class CVMultiXYControl : public CBMControl {
public:
    CVMultiXYControl(const CRect& s, CBMControlListener* l, int32_t x, int32_t y) : CBMControl(s, l, x), xt(x), yt(y) {}
    void setValueForTag(int32_t, float) override {}
    std::set<int32_t> collectTags() const override { return {xt, yt}; }
    int32_t xt, yt;
};
