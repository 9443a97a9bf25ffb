// Windows frames: a Win32 child window when the host gives a parent, offscreen otherwise.
#include "platform/gui/IPlatformFrame.h"
#include "platform/gui/win32/Win32PlatformFrame.h"

std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame& frame, void* parentWindow, const CRect& size)
{
    return std::make_unique<Win32PlatformFrame>(frame, parentWindow, size);
}
