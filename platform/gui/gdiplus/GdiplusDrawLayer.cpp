/*
 * Pairs a drawing context with a bitmap laid over the context's own pixels, so what is drawn can
 * be used as a picture without a copy. Creation gives null unless both halves work, and asking for
 * the picture flushes the context first.
 */
#include "platform/gui/gdiplus/GdiplusDrawLayer.h"

#include <cstring>

std::unique_ptr<GdiplusDrawLayer> GdiplusDrawLayer::create(int32_t width, int32_t height)
{
    auto context = std::make_unique<CGdiplusDrawContext>(width, height);
    if (!context->isValid())
        return nullptr;
    const CRect& surface = context->getSurfaceRect();
    auto picture = GdiplusBitmap::overPixels(context->pixels(), surface.width(), surface.height());
    if (picture == nullptr)
        return nullptr;
    return std::unique_ptr<GdiplusDrawLayer>(new GdiplusDrawLayer(std::move(context), std::move(picture)));
}

GdiplusDrawLayer::GdiplusDrawLayer(std::unique_ptr<CGdiplusDrawContext> drawn, std::unique_ptr<GdiplusBitmap> over)
    : context(std::move(drawn)), picture(std::move(over))
{
}

const IPlatformBitmap& GdiplusDrawLayer::getPicture() const
{
    context->flush();
    return *picture;
}

void GdiplusDrawLayer::clear()
{
    uint8_t* bits = context->pixels();
    const CRect& surface = context->getSurfaceRect();
    // All-zero bytes are transparent in premultiplied BGRA; a 100 x 50 layer clears 20000 bytes.
    std::memset(bits, 0, size_t(surface.width()) * size_t(surface.height()) * 4);
}
