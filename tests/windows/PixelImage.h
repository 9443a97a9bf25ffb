// An opaque RGB picture for the Windows tests: captured from a window, read from or written to
// PNG through GDI+, and compared with another within a colour distance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int32_t width, int32_t height) : width_(width), height_(height), pixels_(size_t(width) * height) {}

    // The client area of a window (an HWND), as the screen shows it; empty on failure.
    static PixelImage captureWindow(void* window);
    // A PNG file (GDI+ must be started); empty on failure.
    static PixelImage loadPng(const std::string& path);
    bool savePng(const std::string& path) const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rgb at(int32_t x, int32_t y) const;
    void set(int32_t x, int32_t y, Rgb colour);

    // Distinct colours in the picture.
    size_t distinctColours() const;
    // The share of pixels (0..1) whose largest channel difference from other's is at most
    // distance; 0 when the sizes differ.
    double shareWithin(const PixelImage& other, int32_t distance) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Rgb> pixels_;
};

// Starts GDI+ for the test program's own picture files, and shuts it down.
class GdiplusForTests {
public:
    GdiplusForTests();
    ~GdiplusForTests();
    GdiplusForTests(const GdiplusForTests&) = delete;
    GdiplusForTests& operator=(const GdiplusForTests&) = delete;
    bool ok() const { return token_ != 0; }

private:
    uintptr_t token_ = 0;
};
