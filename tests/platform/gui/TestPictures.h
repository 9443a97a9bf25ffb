// Small generated pictures for the toolkit tests: solid-colour strips encoded as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/CColor.h"

class CBitmap;

namespace testpictures {

// PNG bytes of a picture width wide, one stateHeight-high band of each colour, top to bottom.
std::vector<uint8_t> stripPng(int32_t width, int32_t stateHeight, const std::vector<CColor>& states);
// A new bitmap (one reference, the caller's) from stripPng.
CBitmap* stripBitmap(int32_t width, int32_t stateHeight, const std::vector<CColor>& states);

}  // namespace testpictures
