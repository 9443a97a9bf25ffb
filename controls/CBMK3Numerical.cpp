// Zero-filled integer read-outs whose digit under the press sets the drag step.
#include "controls/CBMK3Numerical.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/BoundedText.h"
#include "controls/CTypogridResource.h"

namespace {

using bmcontrols::copyBounded;

// A press on a column this far outside the digits still gives a finite step.
constexpr int32_t kMaxStepExponent = 30;

}  // namespace

CBMK3Numerical::CBMK3Numerical(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                               CTypogridResource* typeface, int32_t width)
    : CBMNumerical(rect, controlListener, controlTag, typeface, width, true)
{
    // Replaces the format the base constructor built: with alignment 0 that one carries a "-"
    // flag, which makes printf ignore the zero fill.
    const int length = std::snprintf(format, sizeof format, "%%0%dd", fieldWidth);
    if (length < 0 || static_cast<size_t>(length) >= sizeof format)
        format[0] = '\0';
    copyBounded(text, sizeof text, "-");
    // Stays fixed, since the press below doesn't rescale it by the value range as the base's does.
    dragScale = 0.1f;
    setDirty(true);
}

CMouseEventResult CBMK3Numerical::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginDrag(where);
    const int32_t textWidth = font != nullptr ? font->getStringWidth(text) : 0;
    int32_t charWidth = fieldWidth > 0 ? textWidth / fieldWidth : 0;
    // No font, or a text narrower than fieldWidth pixels, gives 0, which the division below can't
    // take.
    if (charWidth < 1)
        charWidth = 1;
    const int64_t column = (int64_t(where.h) - size.left) / charWidth;
    // With 3 digits of 8 pixels, a press 3 pixels in hits column 0, exponent 2, step 100; 17
    // pixels in, column 2, step 1.
    const int64_t exponent = std::clamp<int64_t>(int64_t(fieldWidth) - column - 1, -kMaxStepExponent,
                                                 kMaxStepExponent);
    stepSize = std::pow(10.0f, static_cast<float>(exponent));
    // Only sets the drag's origin and reference value, as beginDrag cleared lastButtons; the value
    // stays.
    return CBMK3Numerical::onMouseMoved(where, buttons);
}

CMouseEventResult CBMK3Numerical::onMouseMoved(const CPoint& where, int32_t buttons)
{
    return followPointer(where, buttons, true, stepSize);
}

bool CBMK3Numerical::isTypeOf(const char* name) const
{
    return isName(name, "CBMK3Numerical") || CBMNumerical::isTypeOf(name);
}
