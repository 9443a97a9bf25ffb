// The one palette the panel's controls share.
#pragma once

#include "platform/gui/CColor.h"

namespace palette {

constexpr CColor kDark{36, 36, 36, 255};
constexpr CColor kGrey{100, 100, 100, 255};
constexpr CColor kAccent{65, 122, 163, 255};
constexpr CColor kAccentWash{65, 122, 163, 75};
constexpr CColor kFaintWhite{255, 255, 255, 100};
constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kClear{0, 0, 0, 0};

}  // namespace palette
