// PNG bytes decoded by GDI+ from a memory stream, then copied into pixels the bitmap owns, so
// no stream has to outlive the decoder.
#include "platform/gui/gdiplus/GdiplusBitmap.h"

#include <cstring>
#include <vector>

#include "platform/gui/PngHeader.h"
#include "platform/gui/gdiplus/GdiplusApi.h"
#include "platform/gui/gdiplus/GdiplusSession.h"

#include <shlwapi.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The GDI+ image lies over memory it does not own: either the pixels vector here or the caller's
// block. The destructor's body runs before the members are destroyed, so the image goes before the
// vector and the session do.
struct GdiplusBitmap::Impl {
    GdiplusSession session;  // first member: the bitmap goes before GDI+ may shut down
    std::vector<uint8_t> pixels;
    const uint8_t* outside = nullptr;  // the caller's pixels, when the bitmap lies over them
    GpBitmap* bitmap = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    ~Impl()
    {
        if (bitmap != nullptr)
            GdipDisposeImage(bitmap);
    }
};

namespace {

// The decoded picture of the stream, or null.
GpBitmap* decodeStream(const uint8_t* data, size_t size)
{
    // The stream takes its length as a 32-bit UINT; without this limit the cast could cut a larger
    // size short.
    if (size > 0x7fffffff)
        return nullptr;
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (stream == nullptr)
        return nullptr;
    GpBitmap* decoded = nullptr;
    if (GdipCreateBitmapFromStream(stream, &decoded) != Ok)
        decoded = nullptr;
    // Gives up this function's own reference; GDI+ holds one of its own for as long as the decoded
    // image needs the stream.
    stream->Release();
    return decoded;
}

}  // namespace

std::unique_ptr<GdiplusBitmap> GdiplusBitmap::decodePng(const uint8_t* data, size_t size)
{
    if (!PngHeader::isAcceptable(data, size))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    if (!impl->session.ok())
        return nullptr;
    GpBitmap* decoded = decodeStream(data, size);
    if (decoded == nullptr)
        return nullptr;

    UINT width = 0;
    UINT height = 0;
    // The size is taken from the decoded image itself and held to the limit before memory is
    // reserved from it. When it fails, the lock below is not tried, and the decoded image is
    // disposed of either way.
    const bool sized = GdipGetImageWidth(decoded, &width) == Ok && GdipGetImageHeight(decoded, &height) == Ok &&
                       width > 0 && height > 0 && width <= PngHeader::kMaxSide && height <= PngHeader::kMaxSide;
    BitmapData locked{};
    const GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    if (!sized || GdipBitmapLockBits(decoded, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &locked) != Ok) {
        GdipDisposeImage(decoded);
        return nullptr;
    }
    const size_t rowBytes = size_t(width) * 4;
    // The vector must not be resized after this, since the image made below points into its
    // memory. Moving the unique_ptr later leaves the Impl, and so the pixels, in place.
    impl->pixels.resize(rowBytes * height);
    // Copied row by row because the locked stride may be wider than a row, or negative when rows
    // run from the bottom up; hence the signed ptrdiff_t arithmetic.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(impl->pixels.data() + rowBytes * y,
                    static_cast<const uint8_t*>(locked.Scan0) + ptrdiff_t(locked.Stride) * ptrdiff_t(y), rowBytes);
    GdipBitmapUnlockBits(decoded, &locked);
    GdipDisposeImage(decoded);

    if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), static_cast<INT>(rowBytes),
                                  PixelFormat32bppPARGB, impl->pixels.data(), &impl->bitmap) != Ok) {
        impl->bitmap = nullptr;
        return nullptr;
    }
    impl->width = static_cast<int32_t>(width);
    impl->height = static_cast<int32_t>(height);
    return std::unique_ptr<GdiplusBitmap>(new GdiplusBitmap(std::move(impl)));
}

// Nothing is copied: the caller's rows must be width * 4 bytes apart in premultiplied BGRA, and
// must stay in place for as long as the bitmap exists.
std::unique_ptr<GdiplusBitmap> GdiplusBitmap::overPixels(uint8_t* pixels, int32_t width, int32_t height)
{
    auto impl = std::make_unique<Impl>();
    if (pixels == nullptr || width <= 0 || height <= 0 || !impl->session.ok() ||
        GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB, pixels, &impl->bitmap) != Ok) {
        // Left null so that the destructor of Impl has nothing to dispose of.
        impl->bitmap = nullptr;
        return nullptr;
    }
    impl->outside = pixels;
    impl->width = width;
    impl->height = height;
    return std::unique_ptr<GdiplusBitmap>(new GdiplusBitmap(std::move(impl)));
}

GdiplusBitmap::GdiplusBitmap(std::unique_ptr<Impl> decoded) : impl(std::move(decoded)) {}

GdiplusBitmap::~GdiplusBitmap() = default;

int32_t GdiplusBitmap::getWidth() const { return impl->width; }

int32_t GdiplusBitmap::getHeight() const { return impl->height; }

void* GdiplusBitmap::image() const { return impl->bitmap; }

const uint8_t* GdiplusBitmap::pixels() const { return impl->outside != nullptr ? impl->outside : impl->pixels.data(); }

std::unique_ptr<IPlatformBitmap> createPlatformBitmapFromPng(const uint8_t* data, size_t size)
{
    return GdiplusBitmap::decodePng(data, size);
}
