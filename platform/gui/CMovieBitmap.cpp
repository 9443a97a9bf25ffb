// Strip pictures: value 0 shows the top image, the maximum the bottom one.
#include "platform/gui/CMovieBitmap.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/StripLayout.h"

// Displays a value as one image of a strip and adds no mouse handling of its own. The short
// constructor derives the number of images from the picture and the control's height, then
// delegates to the long one. Drawing passes these stored figures to drawValueImage, which picks
// the image.
CMovieBitmap::CMovieBitmap(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                           CBitmap* background, const CPoint& pictureOffset)
    : CMovieBitmap(rect, controlListener, controlTag, StripLayout::stateCount(background, rect.height()),
                   rect.height(), background, pictureOffset)
{
}

// A count below 1 becomes 1, so the highest state index is never negative.
CMovieBitmap::CMovieBitmap(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                           int32_t states, int32_t imageHeight, CBitmap* background,
                           const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      offset(pictureOffset),
      subPixmaps(states < 1 ? 1 : states),
      heightOfOneImage(imageHeight)
{
}

void CMovieBitmap::draw(CDrawContext* context)
{
    drawValueImage(context, offset, subPixmaps, heightOfOneImage);
}

bool CMovieBitmap::isTypeOf(const char* name) const
{
    return isName(name, "CMovieBitmap") || CControl::isTypeOf(name);
}
