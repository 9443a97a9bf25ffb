// STUB
#pragma once
#include <set>
#include "editor/CBMControl.h"
class CEGARControl : public CBMControl {
public:
    CEGARControl(const CRect& s, CBMControlListener* l, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, CColor, CColor, CColor, CColor, CColor) : CBMControl(s, l, a), tags{a, b, c, d, e} {}
    void setValueForTag(int32_t, float) override {}
    std::set<int32_t> collectTags() const override { std::set<int32_t> s; for (int t : tags) if (t >= 0) s.insert(t); return s; }
    int32_t tags[5];
};
