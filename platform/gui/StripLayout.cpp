// State counts of picture strips.
#include "platform/gui/StripLayout.h"

#include "platform/gui/CBitmap.h"

// Divides the strip's height by one image's height, dropping any partial image: 100 / 30 gives 3.
int32_t StripLayout::stateCount(const CBitmap* strip, int32_t imageHeight)
{
    if (strip == nullptr || imageHeight < 1)
        return 1;
    const int32_t states = strip->getHeight() / imageHeight;
    return states < 1 ? 1 : states;
}
