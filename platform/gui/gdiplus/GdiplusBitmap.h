// A decoded picture as a GDI+ bitmap in premultiplied ARGB over memory of its own.
#pragma once

#include <memory>

#include "platform/gui/IPlatformBitmap.h"

class GdiplusBitmap : public IPlatformBitmap {
public:
    // Null unless the bytes are a PNG that GDI+ decodes.
    static std::unique_ptr<GdiplusBitmap> decodePng(const uint8_t* data, size_t size);
    // A bitmap over premultiplied BGRA pixels the caller keeps longer than the bitmap (rows of
    // width * 4 bytes, top row first); null when GDI+ refuses them.
    static std::unique_ptr<GdiplusBitmap> overPixels(uint8_t* pixels, int32_t width, int32_t height);
    ~GdiplusBitmap() override;
    GdiplusBitmap(const GdiplusBitmap&) = delete;
    GdiplusBitmap& operator=(const GdiplusBitmap&) = delete;

    int32_t getWidth() const override;
    int32_t getHeight() const override;
    // The GpBitmap (as GpImage*) for the GDI+ draw context.
    void* image() const;
    // Its premultiplied BGRA pixels, rows of getWidth() * 4 bytes, top row first.
    const uint8_t* pixels() const;

private:
    struct Impl;
    explicit GdiplusBitmap(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};
