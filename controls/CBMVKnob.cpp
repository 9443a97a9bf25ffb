// The vector knob: colours by state, quantised values and the wedge-and-ring face.
#include "controls/CBMVKnob.h"

#include <algorithm>
#include <cmath>

#include "editor/CBMControlListener.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

namespace {

// The wedge starts 6 degrees before the 135 degrees of the minimum, so value 0 still shows.
constexpr float kPieStartDegrees = 129.0f;
constexpr float kPieMinimumSweep = 6.0f;
constexpr float kPieValueSweep = 270.0f;
constexpr int32_t kMaxRingWidth = 1 << 16;

}  // namespace

CBMVKnob::CBMVKnob(const CRect& rect, CBMControlListener* controlListener, int32_t controlTag,
                   const CColor& enabledRing, const CColor& enabledPie, const CColor& disabledRing,
                   const CColor& disabledPie)
    : CKnob(rect, controlListener, controlTag, nullptr, nullptr, CPoint(0, 0)),
      enabledRingColor(enabledRing),
      enabledPieColor(enabledPie),
      disabledRingColor(disabledRing),
      disabledPieColor(disabledPie),
      ringColor(enabledRing),
      pieColor(enabledPie)
{
}

void CBMVKnob::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    ringColor = on ? enabledRingColor : disabledRingColor;
    pieColor = on ? enabledPieColor : disabledPieColor;
    setDirty(true);
}

void CBMVKnob::setStepCount(int32_t n) { steps = n > 1 ? n - 1 : 0; }

void CBMVKnob::setRingWidth(int32_t width, bool redraw)
{
    ringWidth = width;
    if (redraw)
        setDirty(true);
}

float CBMVKnob::quantised(float x) const
{
    if (steps <= 0)
        return x;
    const float intervals = static_cast<float>(steps);
    return std::floor(intervals * x + 0.5f) / intervals;
}

void CBMVKnob::setValue(float x) { CKnob::setValue(quantised(x)); }

void CBMVKnob::bounceValue()
{
    CKnob::bounceValue();
    value = quantised(value);
}

CMouseEventResult CBMVKnob::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!enabled)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    return CKnob::onMouseDown(where, buttons);
}

void CBMVKnob::draw(CDrawContext* context)
{
    if (pBackground != nullptr)
        pBackground->draw(context, size, offset);

    const CDrawContext::SavedState saved(*context);
    context->setDrawMode(kAntialias);
    context->setFillColor(pieColor);
    // Room for the ring's pen outside the view; the bound keeps the rectangle's sums in range.
    const int32_t grow = std::clamp<int32_t>(ringWidth, 0, kMaxRingWidth);
    CRect clip(size);
    clip.inset(-grow, -grow);
    context->setClipRect(clip);

    context->drawPie(size, kPieStartDegrees, kPieMinimumSweep + kPieValueSweep * value, kDrawFilled);

    // Through the centres of the view's outer pixels: GDI+'s ellipse at (left, top) of
    // width right - left - 1 and height bottom - top - 1.
    context->setFrameColor(ringColor);
    context->setLineWidth(ringWidth);
    context->drawEllipse(size, kDrawStroked);
    setDirty(false);
}

bool CBMVKnob::isTypeOf(const char* name) const { return isName(name, "CBMVKnob") || CKnob::isTypeOf(name); }
