// Pictures: resource bytes decoded by the backend, drawn through the draw context.
#include "platform/gui/CBitmap.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/IPlatformBitmap.h"
#include "platform/os/ResourceLoader.h"

CBitmap::CBitmap(const CResourceDescription& desc) : description(desc)
{
    const ResourceData data = ResourceLoader::find(desc.id, "DATA");
    // When no resource is found, platformBitmap stays null: isLoaded is then false, both sizes are
    // 0 and paint does nothing.
    if (!data.empty())
        platformBitmap = createPlatformBitmapFromPng(data.bytes, data.size);
}

CBitmap::CBitmap(const void* pngData, size_t size)
{
    // No resource id is involved here, so description keeps its default value.
    if (pngData != nullptr)
        platformBitmap = createPlatformBitmapFromPng(static_cast<const uint8_t*>(pngData), size);
}

// Defined here because the header only forward-declares IPlatformBitmap, and unique_ptr needs the
// complete type to delete it.
CBitmap::~CBitmap() = default;

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    paint(context, rect, offset, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    // Gives the same result as draw, since transparency already comes from the picture's per-pixel
    // alpha.
    paint(context, rect, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             uint8_t alpha)
{
    paint(context, rect, offset, alpha);
}

// Not virtual, so an override of one draw variant may call another without recursion.
void CBitmap::paint(CDrawContext* context, const CRect& rect, const CPoint& offset, uint8_t alpha)
{
    // The one place that checks for a missing context or picture; the draw variants rely on it.
    if (context != nullptr && platformBitmap != nullptr)
        context->drawBitmap(*platformBitmap, rect, offset, alpha);
}

int32_t CBitmap::getWidth() const { return platformBitmap ? platformBitmap->getWidth() : 0; }

int32_t CBitmap::getHeight() const { return platformBitmap ? platformBitmap->getHeight() : 0; }
