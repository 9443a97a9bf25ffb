// The filter display's base: tagged values, the handle point and the hidden-pointer press.
#include "controls/Kestrel3FilterControl.h"

#include <cmath>

#include "controls/PixelTruncation.h"
#include "platform/gui/CFrame.h"

using bmcontrols::truncatePixel;

Kestrel3FilterControl::Kestrel3FilterControl(const CRect& viewSize, CBMControlListener* displayListener, int32_t frequencyTag,
                                             int32_t bandWidthTag)
    : CBMControl(viewSize, displayListener, frequencyTag),
      freqTag(frequencyTag),
      widthTag(bandWidthTag),
      bracketColor(MakeCColor(255, 255, 255, 200)),
      markColor(MakeCColor(217, 198, 39, 255)),
      handleSize(truncatePixel(static_cast<float>(viewSize.height()) * 0.2f))
{
}

Kestrel3FilterControl::~Kestrel3FilterControl() = default;

bool Kestrel3FilterControl::storeUnit(float& field, float newValue)
{
    if (std::isnan(newValue))
        return false;
    const float clamped = bmcontrols::unitClamp(newValue);
    if (clamped == field)
        return false;
    field = clamped;
    return true;
}

void Kestrel3FilterControl::setValueForTag(int32_t partTag, float newValue)
{
    bool changed = false;
    if (partTag == freqTag)
        changed = storeUnit(freq, newValue);
    else if (partTag == widthTag)
        changed = storeUnit(width, newValue);
    if (changed)
        setDirty(true);
}

float Kestrel3FilterControl::getTagValue(int32_t partTag) const
{
    if (partTag == freqTag)
        return freq;
    if (partTag == widthTag)
        return width;
    return 0.0f;
}

void Kestrel3FilterControl::getHandlePoint(CPoint& point) const
{
    const int32_t half = handleSize / 2;
    point.h = size.left + truncatePixel(static_cast<float>(size.width() - handleSize) * freq +
                                        static_cast<float>(half));
    point.v = size.bottom - truncatePixel(static_cast<float>(size.height() - handleSize) * width -
                                          static_cast<float>(half));
}

std::set<int32_t> Kestrel3FilterControl::collectTags() const
{
    std::set<int32_t> tags;
    for (int32_t partTag : {freqTag, widthTag})
        if (partTag >= 0)
            tags.insert(partTag);
    return tags;
}

CMouseEventResult Kestrel3FilterControl::onMouseDown(const CPoint& where, int32_t buttons)
{
    // A release that never came: its edit ends here; the pointer stays hidden for this press.
    if (pressed)
        endEdit();
    beginEdit();
    pressed = true;
    hidePointerAtPress();
    const CMouseEventResult result = onMouseMoved(where, buttons);
    // Taken after the press has jumped the values (the editor echoes them at once): the
    // pointer comes back shifted by the drag, not by the jump to the pressed point.
    CPoint handle;
    getHandlePoint(handle);
    pressHandleX = handle.h;
    pressHandleY = handle.v;
    // Without kMouseEventHandled no release will come, so the press ends at once.
    if (result != kMouseEventHandled)
        finishPress();
    return result;
}

CMouseEventResult Kestrel3FilterControl::onMouseUp(const CPoint&, int32_t)
{
    if (!pressed)
        return kMouseEventHandled;
    setDirty(true);
    finishPress();
    return kMouseEventHandled;
}

bool Kestrel3FilterControl::removed(CViewContainer* parent)
{
    if (pressed)
        finishPress();
    return CBMControl::removed(parent);
}

bool Kestrel3FilterControl::isTypeOf(const char* name) const
{
    return isName(name, "Kestrel3FilterControl") || CBMControl::isTypeOf(name);
}

void Kestrel3FilterControl::hidePointerAtPress()
{
    CFrame* frame = getFrame();
    if (frame == nullptr) {
        pressCursorKnown = false;
        return;
    }
    CPoint screen;
    pressCursorKnown = frame->getPointerPosition(screen);
    pressCursorX = screen.h;
    pressCursorY = screen.v;
    frame->hidePointer();
}

void Kestrel3FilterControl::finishPress()
{
    pressed = false;
    if (CFrame* frame = getFrame()) {
        // Unknown press position: leave the pointer where it is rather than send it to a guess.
        if (pressCursorKnown) {
            CPoint handle;
            getHandlePoint(handle);
            frame->setPointerPosition(CPoint(pressCursorX + (handle.h - pressHandleX),
                                             pressCursorY + (handle.v - pressHandleY)));
        }
        frame->showPointer();
    }
    endEdit();
}
