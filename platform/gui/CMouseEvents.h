// Mouse buttons and modifier keys as bits, and the answers of the mouse handlers.
#pragma once

#include <cstdint>

enum CButton : int32_t {
    kDoubleClick = 1 << 0,
    kLButton = 1 << 1,   // 0x02
    kMButton = 1 << 2,   // 0x04
    kRButton = 1 << 3,   // 0x08
    kShift = 1 << 4,     // 0x10
    kControl = 1 << 5,   // 0x20
    kAlt = 1 << 6,       // 0x40
};

// A press with one of these is offered to the control's listener first.
constexpr int32_t kModifierClickMask = kRButton | kShift | kControl | kAlt;

enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};
