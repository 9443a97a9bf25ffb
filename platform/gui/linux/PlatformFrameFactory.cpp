// Linux frames: an X11 child window when the host gives a parent, offscreen otherwise.
#include "platform/gui/IPlatformFrame.h"
#include "platform/gui/offscreen/OffscreenPlatformFrame.h"
#include "platform/gui/x11/X11PlatformFrame.h"

std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame& frame, void* parentWindow, const CRect& size)
{
    if (parentWindow == nullptr)
        return std::make_unique<OffscreenPlatformFrame>(size.width(), size.height());
    return std::make_unique<X11PlatformFrame>(frame, reinterpret_cast<uintptr_t>(parentWindow), size);
}
