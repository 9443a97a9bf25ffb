// The amplitude and pitch envelope editors.
#include "controls/CEGARControl.h"

#include <memory>

namespace {

// A handle's starting place. yInv runs downwards, 0 at the top and 1 on the bottom line, so the
// peak starts just below the top.
struct Breakpoint {
    float x;
    float yInv;
    int32_t moveFlags;
};

}  // namespace

CEGARControl::CEGARControl(const CRect& rect, CBMControlListener* controlListener, int32_t attackTimeTag,
                           int32_t attackCurveTag, int32_t attackLevelTag, int32_t decayTimeTag,
                           int32_t decayCurveTag, const CColor& hatch, const CColor& background,
                           const CColor& curve, const CColor& handleFrame, const CColor& handleFill)
    : CEGControl(rect, controlListener, attackTimeTag, hatch, background, curve), attackTag(attackTimeTag)
{
    struct Row {
        int32_t xTag, yTag, curveTag;
        Breakpoint at;
    };
    // Origin (fixed, its segment is the attack), attack peak (its segment is the decay), decay end.
    const Row rows[] = {
        {-1, -1, attackCurveTag, {0.0f, 1.0f, 0}},
        {attackTimeTag, attackLevelTag, decayCurveTag, {0.05f, 0.001f, CSliderHandle::kMovesX | CSliderHandle::kMovesY}},
        {decayTimeTag, -1, -1, {0.25f, 1.0f, CSliderHandle::kMovesX}},
    };
    // The order of the rows matters: appendHandle joins each handle to the one before it, and the
    // base class treats index 0 as the hidden origin that cannot be grabbed.
    for (const Row& row : rows) {
        auto handle = std::make_unique<CEGControlHandle>(row.xTag, row.yTag, row.curveTag, -1, handleFrame, handleFill);
        handle->setX(row.at.x);
        handle->setYInv(row.at.yInv);
        handle->setMoveFlags(row.at.moveFlags);
        appendHandle(std::move(handle));
    }
}

void CEGARControl::getArea(CRect& rect, const CSliderHandle* handle) const
{
    CEGControl::getArea(rect, handle);
    // The check for a negative tag keeps the origin, whose x tag is -1, from passing as the peak
    // when no attack tag is given. With an area 300 pixels wide, the peak is confined to the first
    // 50.
    if (handle != nullptr && attackTag >= 0 && handle->getXTag() == attackTag)
        rect.right = rect.left + (area.right - area.left) / 6;
}
