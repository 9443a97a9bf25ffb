// PNG decoding with cairo from bytes in memory, never reading past them.
#include "platform/gui/cairo/CairoBitmap.h"

#include <cairo.h>

#include <cstring>

namespace {

// Pictures larger than this are refused before any pixel memory is asked for.
constexpr uint32_t kMaxSide = 8192;

// Read state passed through cairo's closure pointer; position never exceeds size.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    // Subtracting from size cannot wrap, whereas position + length could. A short read copies
    // nothing and fails the decode.
    if (length > reader->size - reader->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t bigEndian32(const uint8_t* p)
{
    // Bytes 00 00 01 00 give 256. The casts come before the shifts so a high first byte does not
    // shift into a signed int's sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The signature and a sane IHDR size, checked before the decoder runs.
bool looksLikeAcceptablePng(const uint8_t* data, size_t size)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The minimum size also keeps the header reads below, which reach byte 23, within the data.
    if (data == nullptr || size < 33 || std::memcmp(data, signature, 8) != 0)
        return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = bigEndian32(data + 16);
    const uint32_t height = bigEndian32(data + 20);
    // The sides are unsigned, so huge values fail the limit instead of turning negative.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

CairoBitmap::CairoBitmap(cairo_surface_t* decoded) : surface(decoded) {}

// Drops the reference taken over at construction.
CairoBitmap::~CairoBitmap() { cairo_surface_destroy(surface); }

int32_t CairoBitmap::getWidth() const { return cairo_image_surface_get_width(surface); }

int32_t CairoBitmap::getHeight() const { return cairo_image_surface_get_height(surface); }

std::unique_ptr<IPlatformBitmap> createPlatformBitmapFromPng(const uint8_t* data, size_t size)
{
    if (!looksLikeAcceptablePng(data, size))
        return nullptr;
    // The reader can live on the stack because decoding finishes before the create call returns.
    ByteReader reader{data, size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // On failure cairo returns an error surface rather than null, so the status decides, and the
    // rejected surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoBitmap>(surface);
}
