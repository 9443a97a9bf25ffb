// The checks every PNG decoder runs before it touches pixel memory.
#pragma once

#include <cstddef>
#include <cstdint>

class PngHeader {
public:
    // Pictures with a side larger than this are refused before any pixel memory is asked for.
    static constexpr uint32_t kMaxSide = 8192;

    // The PNG signature and an IHDR whose width and height lie in 1 .. kMaxSide.
    static bool isAcceptable(const uint8_t* data, size_t size);
};
