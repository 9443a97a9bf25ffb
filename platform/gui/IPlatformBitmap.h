// The backend's decoded picture behind a CBitmap; each backend supplies the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class IPlatformBitmap {
public:
    virtual ~IPlatformBitmap() = default;
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
};

// Decodes PNG bytes; null for missing, truncated, corrupt or oversized data.
std::unique_ptr<IPlatformBitmap> createPlatformBitmapFromPng(const uint8_t* data, size_t size);
