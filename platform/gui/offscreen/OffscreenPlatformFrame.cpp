// Offscreen frames: the back buffer is the whole story; timers fire on the wall clock.
#include "platform/gui/offscreen/OffscreenPlatformFrame.h"

#include "platform/gui/cairo/COffscreenContext.h"
#include "platform/gui/linux/TimerPump.h"

OffscreenPlatformFrame::OffscreenPlatformFrame(int32_t width, int32_t height)
    : image(std::make_unique<COffscreenContext>(width, height))
{
}

OffscreenPlatformFrame::~OffscreenPlatformFrame() = default;

void OffscreenPlatformFrame::pumpEvents() { TimerPump::fireDue(TimerPump::Clock::now()); }

CDrawContext* OffscreenPlatformFrame::beginDraw() { return image.get(); }

void OffscreenPlatformFrame::endDraw(const std::vector<CRect>&) { image->flush(); }

bool OffscreenPlatformFrame::getPointerPosition(CPoint& screen)
{
    screen = pointer;
    return true;
}
