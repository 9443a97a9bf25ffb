// The fixed identity Ostin shows a host: codes, counts, versions and texts.
#pragma once

#include <cstdint>

#include "platform/vst/VstAbi.h"

namespace ostin {
constexpr int32_t kUniqueId = vstFourCC('B', 'm', 'O', 's');
constexpr int32_t kEffectVersion = 1;
constexpr int32_t kVendorVersion = 1300;
constexpr int32_t kProgramCount = 43;
constexpr int32_t kInputCount = 0;
constexpr int32_t kOutputCount = 16;
constexpr int32_t kMidiChannelCount = 1;
constexpr const char* kEffectName = "Ostin";
constexpr const char* kProductString = "Ostin";
constexpr const char* kVendorString = "Brightmoor, Inc.";
}  // namespace ostin
