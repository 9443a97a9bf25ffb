// The numeric read-out: bounded formatting, the drag frame and the pointer during drags.
#include "controls/CBMNumerical.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/CTypogridResource.h"
#include "controls/BoundedText.h"
#include "controls/ControlNumbers.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CFrame.h"

namespace {

using bmcontrols::copyBounded;

// What a format asks of its argument. Only one int (d, i) or double (f, F, e, E, g, G)
// conversion with flags, width and precision is let through to snprintf, so no format
// that a caller sets can read an argument of the wrong type.
enum class FormatArgument { None, Int, Double, Invalid };

// Widths and precisions beyond the text buffer only make snprintf count padding it cuts.
constexpr int kMaxFormatNumber = static_cast<int>(CBMNumerical::kTextSize);

bool skipNumber(const char*& p)
{
    int number = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        number = number * 10 + (*p - '0');
        if (number > kMaxFormatNumber)
            return false;
        ++p;
    }
    return true;
}

FormatArgument formatArgument(const char* format)
{
    FormatArgument found = FormatArgument::None;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        if (!skipNumber(p))
            return FormatArgument::Invalid;
        if (*p == '.') {
            ++p;
            if (!skipNumber(p))
                return FormatArgument::Invalid;
        }
        FormatArgument kind = FormatArgument::Invalid;
        if (*p != '\0' && std::strchr("di", *p) != nullptr)
            kind = FormatArgument::Int;
        else if (*p != '\0' && std::strchr("fFeEgG", *p) != nullptr)
            kind = FormatArgument::Double;
        if (kind == FormatArgument::Invalid || found != FormatArgument::None)
            return FormatArgument::Invalid;
        found = kind;
    }
    return found;
}

}  // namespace

CBMNumerical::CBMNumerical(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                           CTypogridResource* typeface, int32_t width, bool fillWithZeros)
    : CControl(rect, controlListener, controlTag, nullptr),
      font(typeface),
      textX(rect.left),
      textY(rect.bottom - (typeface != nullptr ? typeface->getMaxHeight() : 0)),
      fieldWidth(width),
      zeroFill(fillWithZeros)
{
    if (font != nullptr)
        font->remember();
    if (decimals > 0)
        ++fieldWidth;
    updateFormat();
}

CBMNumerical::~CBMNumerical()
{
    endDrag(false);
    if (font != nullptr)
        font->forget();
}

void CBMNumerical::setSuffix(const char* s)
{
    copyBounded(suffix, sizeof suffix, s);
    setDirty(true);
}

void CBMNumerical::setFormat(const char* s)
{
    copyBounded(format, sizeof format, s);
    setDirty(true);
}

void CBMNumerical::setText(const char* s)
{
    copyBounded(text, sizeof text, s);
    setDirty(true);
}

void CBMNumerical::setAutoFormat(bool on) { autoFormat = on; }

void CBMNumerical::updateFormat()
{
    const char* leftAligned = alignment == 0 ? "-" : "";
    const char* zeros = zeroFill ? "0" : "";
    const int length = decimals > 0 ? std::snprintf(format, sizeof format, "%%%s%s%d.%df", leftAligned, zeros,
                                                    fieldWidth, decimals)
                                    : std::snprintf(format, sizeof format, "%%%s%s%dd", leftAligned, zeros, fieldWidth);
    // A format cut to the buffer has lost its conversion: it prints nothing.
    if (length < 0 || static_cast<size_t>(length) >= sizeof format)
        format[0] = '\0';
}

void CBMNumerical::draw(CDrawContext* context)
{
    if (autoFormat) {
        switch (formatArgument(format)) {
        case FormatArgument::Int:
            std::snprintf(text, sizeof text, format, bmcontrols::truncateToInt32(value));
            break;
        case FormatArgument::Double:
            std::snprintf(text, sizeof text, format, static_cast<double>(value));
            break;
        case FormatArgument::None:
            // Literal text only ("%%" still prints "%"); the extra argument is ignored.
            std::snprintf(text, sizeof text, format, 0);
            break;
        case FormatArgument::Invalid:
            text[0] = '\0';
            break;
        }
        const size_t length = std::strlen(text);
        copyBounded(text + length, sizeof text - length, suffix);
    }
    if (font != nullptr)
        font->drawString(context, textX, textY, text, alignment);
    setDirty(false);
}

float CBMNumerical::dragAmount(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int64_t moved = std::llabs(dx) > std::llabs(dy) ? dx : -dy;
    // In single precision: 5 pixels down are exactly -0.5 steps, which rounds to none.
    return static_cast<float>(moved) * dragScale;
}

void CBMNumerical::beginDrag(const CPoint& where)
{
    // A press whose release never came: that gesture ends first, so they stay paired.
    endDrag(true);
    beginEdit();
    dragOriginX = where.h;
    dragOriginY = where.v;
    // The first move re-bases on the current value, even when the last drag ended with the
    // same buttons and the value changed since the last redraw.
    lastButtons = 0;
    dragging = true;
    if (CFrame* frame = getFrame()) {
        pressPointerKnown = frame->getPointerPosition(pressPointer);
        frame->hidePointer();
    }
}

void CBMNumerical::endDrag(bool notifyEnd)
{
    if (!dragging)
        return;
    dragging = false;
    if (CFrame* frame = getFrame()) {
        if (pressPointerKnown)
            frame->setPointerPosition(pressPointer);
        frame->showPointer();
    }
    pressPointerKnown = false;
    if (notifyEnd)
        endEdit();
}

CMouseEventResult CBMNumerical::followPointer(const CPoint& where, int32_t buttons, bool wholeSteps, float step)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (buttons != lastButtons) {
        dragOriginX = where.h;
        dragOriginY = where.v;
        lastButtons = buttons;
        setOldValue(value);
    }
    const float amount = dragAmount(dragOriginX, dragOriginY, where.h, where.v);
    const float candidate = wholeSteps ? oldValue + step * std::floor(amount + 0.5f) : oldValue + amount;
    if (!std::isfinite(candidate) || candidate == value)
        return kMouseEventHandled;
    value = candidate;
    bounceValue();
    dragOriginX = where.h;
    dragOriginY = where.v;
    if (value != oldValue) {
        if (listener != nullptr)
            listener->valueChanged(this);
        // Also makes the new value the reference value.
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CBMNumerical::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginDrag(where);
    dragScale = (vmax - vmin) * sensitivity;
    const int32_t fitting = font != nullptr ? font->getCharsThatFit(where.h - size.left, text)
                                            : static_cast<int32_t>(std::strlen(text));
    const int32_t digitsLeft = fieldWidth - fitting - decimals - (decimals > 0 ? 1 : 0);
    if (digitsLeft <= 0)
        dragScale *= 0.1f;
    return CBMNumerical::onMouseMoved(where, buttons);
}

CMouseEventResult CBMNumerical::onMouseMoved(const CPoint& where, int32_t buttons)
{
    return followPointer(where, buttons, false, 0.0f);
}

CMouseEventResult CBMNumerical::onMouseUp(const CPoint&, int32_t)
{
    endDrag(true);
    return kMouseEventHandled;
}

bool CBMNumerical::removed(CViewContainer* parent)
{
    endDrag(true);
    return CControl::removed(parent);
}

bool CBMNumerical::isTypeOf(const char* name) const
{
    return isName(name, "CBMNumerical") || CControl::isTypeOf(name);
}
