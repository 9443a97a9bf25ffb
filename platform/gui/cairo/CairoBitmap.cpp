// PNG decoding with cairo from bytes in memory, never reading past them.
#include "platform/gui/cairo/CairoBitmap.h"

#include <cairo.h>

#include <cstring>

#include "platform/gui/PngHeader.h"

namespace {

struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    // The position never passes size, so the subtraction cannot wrap below zero. With 10 bytes, 8
    // of them read and 4 asked for, 4 > 2 reports an error and copies nothing, leaving the
    // position where it was.
    if (length > reader->size - reader->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoBitmap::CairoBitmap(cairo_surface_t* decoded) : surface(decoded) {}

CairoBitmap::~CairoBitmap() { cairo_surface_destroy(surface); }

int32_t CairoBitmap::getWidth() const { return cairo_image_surface_get_width(surface); }

int32_t CairoBitmap::getHeight() const { return cairo_image_surface_get_height(surface); }

std::unique_ptr<IPlatformBitmap> createPlatformBitmapFromPng(const uint8_t* data, size_t size)
{
    if (!PngHeader::isAcceptable(data, size))
        return nullptr;
    ByteReader reader{data, size, 0};
    // The reader may live on the stack, since cairo calls readBytes during this call and keeps no
    // hold on it afterwards.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for; the rejected surface still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoBitmap>(surface);
}
