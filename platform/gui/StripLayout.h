// How many state images of a given height a vertical picture strip holds.
#pragma once

#include <cstdint>

class CBitmap;

class StripLayout {
public:
    // At least 1; 1 without a picture or with an image height below 1.
    static int32_t stateCount(const CBitmap* strip, int32_t imageHeight);
};
