// Window captures with BitBlt, PNG files with GDI+ (the test's own, apart from the plug-in's).
#include "tests/windows/PixelImage.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

std::wstring wide(const std::string& text)
{
    // A source length of -1 makes the count include the terminating null: "a.png" gives 6, and the
    // resize below trims it to 5 characters. A failed conversion gives 0; max then keeps one
    // character in the buffer, so the size() - 1 cannot wrap and the result is an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(static_cast<size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &result[0], length);
    result.resize(result.size() - 1);
    return result;
}

// The PNG encoder's class id, as GDI+ documents it.
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

}  // namespace

GdiplusForTests::GdiplusForTests()
{
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // token_ stays 0 unless startup succeeds; ok() and the destructor both rely on that.
    if (GdiplusStartup(&token, &input, nullptr) == Ok)
        token_ = token;
}

GdiplusForTests::~GdiplusForTests()
{
    if (token_ != 0)
        GdiplusShutdown(token_);
}

// Outside the picture this gives black, which a caller cannot tell from a real black pixel. Pixels
// are stored row by row: at width 10, (3, 2) is index 23.
Rgb PixelImage::at(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

// Writes outside the picture are silently dropped.
void PixelImage::set(int32_t x, int32_t y, Rgb colour)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
}

PixelImage PixelImage::captureWindow(void* handle)
{
    HWND window = static_cast<HWND>(handle);
    RECT client{};
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    if (window == nullptr || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return {};
    const int32_t width = client.right;
    const int32_t height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row in memory is the picture's top
    // row. At 32 bits a pixel the rows have no padding, and one pointer can walk them all.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    PixelImage image;
    if (windowDc != nullptr && memoryDc != nullptr && dib != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memoryDc, dib);
        if (BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY)) {
            // GDI may batch drawing calls; the flush completes the copy before the bits are read
            // directly.
            GdiFlush();
            image = PixelImage(width, height);
            const auto* p = static_cast<const uint8_t*>(bits);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x, p += 4)
                    image.set(x, y, Rgb{p[2], p[1], p[0]});
        }
        // A bitmap must not be deleted while selected into a device context, so the old one goes
        // back first.
        SelectObject(memoryDc, previous);
    }
    if (dib != nullptr)
        DeleteObject(dib);
    if (memoryDc != nullptr)
        DeleteDC(memoryDc);
    if (windowDc != nullptr)
        ReleaseDC(window, windowDc);
    return image;
}

PixelImage PixelImage::loadPng(const std::string& path)
{
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(wide(path).c_str(), &bitmap) != Ok || bitmap == nullptr)
        return {};
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    PixelImage image;
    BitmapData locked{};
    const GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    // Locking as 32-bit ARGB has GDI+ convert other pixel formats, so one loop serves all files;
    // alpha is ignored.
    if (width > 0 && height > 0 &&
        GdipBitmapLockBits(bitmap, &whole, ImageLockModeRead, PixelFormat32bppARGB, &locked) == Ok) {
        image = PixelImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
        for (UINT y = 0; y < height; ++y) {
            // Rows are found through the stride, which may be negative for bottom-up data, hence
            // the signed arithmetic.
            const auto* p = static_cast<const uint8_t*>(locked.Scan0) + ptrdiff_t(locked.Stride) * ptrdiff_t(y);
            for (UINT x = 0; x < width; ++x, p += 4)
                image.set(int32_t(x), int32_t(y), Rgb{p[2], p[1], p[0]});
        }
        GdipBitmapUnlockBits(bitmap, &locked);
    }
    GdipDisposeImage(bitmap);
    return image;
}

bool PixelImage::savePng(const std::string& path) const
{
    if (empty())
        return false;
    // GDI+ uses this buffer without copying it, so it must outlive the bitmap disposed of below.
    std::vector<uint8_t> bgra(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        bgra[i * 4] = pixels_[i].blue;
        bgra[i * 4 + 1] = pixels_[i].green;
        bgra[i * 4 + 2] = pixels_[i].red;
        bgra[i * 4 + 3] = 255;
    }
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(width_, height_, width_ * 4, PixelFormat32bppARGB, bgra.data(), &bitmap) != Ok)
        return false;
    const bool saved = GdipSaveImageToFile(bitmap, wide(path).c_str(), &kPngEncoder, nullptr) == Ok;
    GdipDisposeImage(bitmap);
    return saved;
}

size_t PixelImage::distinctColours() const
{
    // Each colour packs into one integer key: red 1, green 2, blue 3 becomes 0x010203.
    std::set<uint32_t> colours;
    for (const Rgb& p : pixels_)
        colours.insert(uint32_t(p.red) << 16 | uint32_t(p.green) << 8 | p.blue);
    return colours.size();
}

double PixelImage::shareWithin(const PixelImage& other, int32_t distance) const
{
    // Returning early for an empty picture also avoids dividing by zero.
    if (empty() || width_ != other.width_ || height_ != other.height_)
        return 0.0;
    size_t close = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgb& a = pixels_[i];
        const Rgb& b = other.pixels_[i];
        // Channels promote to int, so differences can be negative before abs. (10, 20, 30) against
        // (12, 15, 30) gives 5, which counts at distance 5 but not at 4.
        const int32_t d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        close += d <= distance;
    }
    return double(close) / double(pixels_.size());
}
