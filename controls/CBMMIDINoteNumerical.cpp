// A note number shown as a note name and octave.
#include "controls/CBMMIDINoteNumerical.h"

#include <cstdio>

#include "controls/ControlNumbers.h"

namespace {

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

CBMMIDINoteNumerical::CBMMIDINoteNumerical(const CRect& rect, CControlListener* controlListener,
                                           int32_t controlTag, CTypogridResource* typeface)
    : CBMNumerical(rect, controlListener, controlTag, typeface, 4, false)
{
    autoFormat = false;
    sensitivity *= 0.4f;
}

CMouseEventResult CBMMIDINoteNumerical::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginDrag(where);
    dragScale = (vmax - vmin) * sensitivity;
    return CBMNumerical::onMouseMoved(where, buttons);
}

void CBMMIDINoteNumerical::setValue(float v)
{
    CBMNumerical::setValue(v);
    // Notes below 0 (outside the display's range) still name a note and an octave.
    const int64_t note = bmcontrols::truncateToInt32(value);
    const int octave = static_cast<int>((note >= 0 ? note / 12 : (note - 11) / 12) - 2);
    const int64_t name = ((note % 12) + 12) % 12;
    std::snprintf(text, sizeof text, "%s%d", kNoteNames[name], octave);
}
