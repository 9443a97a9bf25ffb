// The editor's FM and timbre pads.
#include "controls/CVMultiXYControl.h"

#include <algorithm>

#include "controls/CVSliderHandle.h"

// Builds a pad around one ring handle and finds that handle by tag. The handle is sized and
// measured before addHandle takes ownership, because the local pointer is null after the move. A
// padWidth of 205 gives a 20-pixel handle and a travelX of 185.
CVMultiXYControl::CVMultiXYControl(const CRect& rect, CBMControlListener* controlListener, int32_t xTag,
                                   int32_t yTag)
    : CMultiXYControl(rect, controlListener, xTag)
{
    auto handle = std::make_unique<CVSliderHandle>(xTag, yTag, -1);
    handle->setSize(padWidth / 10);
    travelX = std::max(0, padWidth - handle->width());
    travelY = std::max(0, padHeight - handle->height());
    addHandle(std::move(handle));
}

CSliderHandle* CVMultiXYControl::findHandle(int32_t partTag) const
{
    for (const auto& handle : handles)
        if (handle->carriesTag(partTag) && dynamic_cast<const CVSliderHandle*>(handle.get()) != nullptr)
            return handle.get();
    return nullptr;
}
