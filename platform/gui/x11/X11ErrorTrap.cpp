// The process has one X error handler: ours counts errors of our connections and hands any
// other display's error to the handler that was there before.
#include "platform/gui/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>

namespace {

struct TrappedDisplay {
    std::atomic<Display*> display{nullptr};
    std::atomic<uint32_t> errors{0};
};

// Errors may be reported on any thread that calls Xlib, so the table is lock-free.
constexpr int kMaxDisplays = 32;
TrappedDisplay trapped[kMaxDisplays];
std::atomic<int> attachedCount{0};
// Read by the handler on whichever thread Xlib reports from.
std::atomic<XErrorHandler> previousHandler{nullptr};

TrappedDisplay* slotOf(Display* display)
{
    for (TrappedDisplay& slot : trapped)
        if (slot.display.load() == display)
            return &slot;
    return nullptr;
}

int onXError(Display* display, XErrorEvent* event)
{
    if (TrappedDisplay* slot = display != nullptr ? slotOf(display) : nullptr) {
        slot->errors.fetch_add(1);
        return 0;
    }
    const XErrorHandler previous = previousHandler.load();
    if (previous != nullptr)
        return previous(display, event);
    return 0;
}

}  // namespace

bool X11ErrorTrap::attach(Display* display)
{
    if (display == nullptr)
        return false;
    for (TrappedDisplay& slot : trapped) {
        Display* expected = nullptr;
        if (slot.display.compare_exchange_strong(expected, display)) {
            slot.errors.store(0);
            if (attachedCount.fetch_add(1) == 0) {
                XErrorHandler old = XSetErrorHandler(onXError);
                previousHandler.store(old == onXError ? nullptr : old);
            }
            return true;
        }
    }
    return false;
}

void X11ErrorTrap::detach(Display* display)
{
    TrappedDisplay* slot = display != nullptr ? slotOf(display) : nullptr;
    if (slot == nullptr)
        return;
    slot->display.store(nullptr);
    if (attachedCount.fetch_sub(1) == 1) {
        // Before this library may be unloaded, the process must stop calling into it.
        XErrorHandler current = XSetErrorHandler(previousHandler.load());
        if (current != onXError)
            XSetErrorHandler(current);
        previousHandler.store(nullptr);
    }
}

uint32_t X11ErrorTrap::errorCount(Display* display)
{
    TrappedDisplay* slot = display != nullptr ? slotOf(display) : nullptr;
    return slot != nullptr ? slot->errors.load() : 0;
}
