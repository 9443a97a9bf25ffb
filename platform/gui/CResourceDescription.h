// Names a picture resource of the library by its integer id.
#pragma once

#include <cstdint>

struct CResourceDescription {
    int32_t id = 0;

    constexpr CResourceDescription() = default;
    // Implicit, so new CBitmap(10000) reads as it does in the layout.
    constexpr CResourceDescription(int32_t resourceId) : id(resourceId) {}  // NOLINT
};
