// Alpha-blended drawing for the font atlases.
#include "controls/CBMBitmap.h"

// Makes draw and drawTransparent interchangeable: the opacity last given to setAlpha, 255 by
// default, applies to either.
void CBMBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    drawAlphaBlend(context, rect, offset, alpha);
}

void CBMBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    drawAlphaBlend(context, rect, offset, alpha);
}
