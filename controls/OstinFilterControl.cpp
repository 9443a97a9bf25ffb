// The filter field: reports from the pointer's place, and the mark, band and brackets.
#include "controls/OstinFilterControl.h"

#include <cmath>

#include "controls/Palette.h"
#include "controls/PixelTruncation.h"
#include "platform/gui/CDrawContext.h"

using bmcontrols::truncatePixel;

namespace {

// (pos - low) / (high - low) clamped to 0 .. 1; false for a field with no extent.
bool fieldFraction(int32_t pos, int32_t low, int32_t high, float& fraction)
{
    // Converting before subtracting avoids int32 overflow with far-apart edges. The negated test
    // below rejects empty and inverted fields alike, so the division never sees a zero span.
    const float span = static_cast<float>(high) - static_cast<float>(low);
    if (!(span > 0.0f))
        return false;
    // With low 100 and high 300, position 150 gives 0.25; a drag out to 350 is held at 1.
    fraction = bmcontrols::unitClamp((static_cast<float>(pos) - static_cast<float>(low)) / span);
    return true;
}

CPoint pixelPoint(float x, float y) { return CPoint(truncatePixel(x), truncatePixel(y)); }

}  // namespace

OstinFilterControl::OstinFilterControl(const CRect& viewSize, CBMControlListener* displayListener, int32_t frequencyTag,
                                       int32_t bandWidthTag, int32_t fdbkTag)
    : Kestrel3FilterControl(viewSize, displayListener, frequencyTag, bandWidthTag), feedbackTag(fdbkTag)
{
    // These replace the colour and the height-based size chosen by the base constructor.
    // handleSize serves both as the bracket radius and as the inset in the inherited
    // getHandlePoint, so changing it also alters how far the pointer shifts on release.
    markColor = palette::kAccent;
    handleSize = 6;
}

void OstinFilterControl::setValueForTag(int32_t partTag, float newValue)
{
    // Feedback is tested first, so it would win if its tag equalled one of the base's tags.
    if (partTag != feedbackTag) {
        Kestrel3FilterControl::setValueForTag(partTag, newValue);
        return;
    }
    if (storeUnit(feedback, newValue))
        setDirty(true);
}

float OstinFilterControl::getTagValue(int32_t partTag) const
{
    return partTag == feedbackTag ? feedback : Kestrel3FilterControl::getTagValue(partTag);
}

std::set<int32_t> OstinFilterControl::collectTags() const
{
    std::set<int32_t> tags = Kestrel3FilterControl::collectTags();
    // A negative feedback tag is left out of the set, as the base does for its own two.
    if (feedbackTag >= 0)
        tags.insert(feedbackTag);
    return tags;
}

bool OstinFilterControl::isTypeOf(const char* name) const
{
    return isName(name, "OstinFilterControl") || Kestrel3FilterControl::isTypeOf(name);
}

CMouseEventResult OstinFilterControl::onMouseMoved(const CPoint& where, int32_t buttons)
{
    // Still answers handled without the left button: the inherited onMouseDown ends the press at
    // once on any other result.
    if ((buttons & kLButton) == 0)
        return kMouseEventHandled;
    float fx = 0.0f;
    if (fieldFraction(where.h, size.left, size.right, fx) && fx != freq)
        reportTagValue(freqTag, fx);
    float down = 0.0f;
    // A field without height reports no vertical value, though frequency may already have been
    // reported above.
    if (!fieldFraction(where.v, size.top, size.bottom, down))
        return kMouseEventHandled;
    // Pixel rows grow downward, so the fraction is flipped: with top 10 and bottom 110, row 35
    // gives down 0.25 and fy 0.75.
    const float fy = 1.0f - down;
    if ((buttons & kControl) != 0) {
        if (fy != width)
            reportTagValue(widthTag, fy);
    } else if (fy != feedback) {
        reportTagValue(feedbackTag, fy);
    }
    return kMouseEventHandled;
}

void OstinFilterControl::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CDrawContext::SavedState saved(*context);
    // The mark and brackets reach past the field at its edges; they stay inside it.
    context->setClipRect(size);

    context->setDrawMode(kAntialias);
    context->setLineWidth(2);
    context->setFrameColor(markColor);
    context->setFillColor(markColor);
    // For a field 200 wide starting at 10, freq 0.25 puts cx at 60.
    const float fieldWidth = static_cast<float>(size.right - size.left);
    const int32_t cx = truncatePixel(fieldWidth * freq + static_cast<float>(size.left));
    // Full feedback lands on the top edge and zero feedback two pixels above the bottom: in a
    // field from 0 to 100, cy runs from 0 to 98.
    const int32_t cy = truncatePixel(static_cast<float>(size.bottom - size.top - 2) * (1.0f - feedback) +
                                     static_cast<float>(size.top));
    drawCentreMark(context, cx, cy);

    // Half the band goes to each side of cx: a 200-pixel field with width 0.5 gives 50. Below one
    // pixel it truncates to 0, the line is skipped and the brackets meet at cx.
    const int32_t halfBand = truncatePixel(fieldWidth * width * 0.5f);
    if (halfBand != 0)
        context->drawLine(CPoint(cx - halfBand, cy), CPoint(cx + halfBand, cy));
    // Set only now, so the mark and the band line keep markColor.
    context->setFrameColor(bracketColor);
    drawBrackets(context, cx - halfBand, cx + halfBand, cy);
    // Clears the flag raised when a value changes; the early return for a null context leaves it
    // set.
    setDirty(false);
}

void OstinFilterControl::drawCentreMark(CDrawContext* context, int32_t cx, int32_t cy) const
{
    // A hexagon of radius 4 with pointed top and bottom: its flanks lie sqrt(12) from the centre.
    const float e = static_cast<float>(std::sqrt(12.0));
    const float x = static_cast<float>(cx);
    const float y = static_cast<float>(cy);
    // The seventh point repeats the first to close the outline. Truncation makes the flanks
    // slightly uneven: e is about 3.46, so cx 100 gives columns 96 and 103.
    const CPoint hexagon[] = {pixelPoint(x, y + 4.0f),     pixelPoint(x - e, y + 2.0f), pixelPoint(x - e, y - 2.0f),
                              pixelPoint(x, y - 4.0f),     pixelPoint(x + e, y - 2.0f), pixelPoint(x + e, y + 2.0f),
                              pixelPoint(x, y + 4.0f)};
    context->drawPolygon(hexagon, 7, kDrawFilledAndStroked);
}

void OstinFilterControl::drawBrackets(CDrawContext* context, int32_t leftEnd, int32_t rightEnd, int32_t cy) const
{
    // Halves of a hexagon of radius handleSize, split down the middle.
    const float radius = static_cast<float>(handleSize);
    const float half = radius * 0.5f;
    // Pythagoras gives the flank distance: radius 6 and half 3 make about 5.2, so a left end at 60
    // puts its flank at column 54.
    const float reach = std::sqrt(radius * radius - half * half);
    const float y = static_cast<float>(cy);
    const float n = static_cast<float>(leftEnd);
    const float r = static_cast<float>(rightEnd);
    // Runs from bottom to top, bulging away from the band; the right bracket mirrors it from top
    // to bottom. Both stay open on the side facing the mark.
    const CPoint left[] = {pixelPoint(n, y + radius), pixelPoint(n - reach, y + half), pixelPoint(n - reach, y - half),
                           pixelPoint(n, y - radius)};
    const CPoint right[] = {pixelPoint(r, y - radius), pixelPoint(r + reach, y - half),
                            pixelPoint(r + reach, y + half), pixelPoint(r, y + radius)};
    context->drawPolyline(left, 4);
    context->drawPolyline(right, 4);
}
