// The neuron control: hexagon geometry, its drawing, the flash fade and the selecting press.
#include "controls/CBMNeuron.h"

#include <algorithm>
#include <cmath>

#include "controls/CTypogridResource.h"
#include "controls/ControlNumbers.h"
#include "controls/Palette.h"
#include "editor/CBMControlListener.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CVSTGUITimer.h"

namespace {

using palette::kAccent;
using palette::kDark;
using palette::kFaintWhite;

constexpr double kOuterRadius = 18.0;
constexpr double kMiddleRadius = 12.0;
constexpr double kInnerRadius = 8.0;
// The centre's distance from the view's left and bottom edges (the neurons are 46 x 46).
constexpr int32_t kCentreInset = 22;

int32_t drawnLevel(int32_t level) { return std::clamp<int32_t>(level, 0, CBMNeuron::kMaxLevel); }

}  // namespace

CBMNeuron::CBMNeuron(const CRect& rect, CBMControlListener* controlListener, int32_t controlTag,
                     CTypogridResource* typeface)
    : CBMVKnob(rect, controlListener, controlTag, kFaintWhite, kFaintWhite, kFaintWhite, kFaintWhite),
      font(typeface),
      flashTimer(new CVSTGUITimer(this, kFlashPeriodMs))
{
    if (font != nullptr)
        font->remember();
    flashTimer->setFireTime(kFlashPeriodMs);
    flashTimer->start();
}

CBMNeuron::~CBMNeuron()
{
    if (font != nullptr)
        font->forget();
    flashTimer->stop();
    flashTimer->forget();
}

void CBMNeuron::makeHexagon(float cx, float cy, double radius)
{
    const double x = cx;
    const double y = cy;
    const double h = radius / 2.0;
    const double w = std::sqrt(radius * radius - h * h);
    auto vertex = [](double px, double py) {
        return CPoint(bmcontrols::truncateToInt32(px), bmcontrols::truncateToInt32(py));
    };
    hexagon[0] = vertex(x, y + radius);
    hexagon[1] = vertex(x - w, y + h);
    hexagon[2] = vertex(x - w, y - h);
    hexagon[3] = vertex(x, y - radius);
    hexagon[4] = vertex(x + w + 1.0, y - h);
    hexagon[5] = vertex(x + w + 1.0, y + h);
    hexagon[6] = hexagon[0];
}

CMessageResult CBMNeuron::notify(CBaseObject* sender, const char*)
{
    if (sender != flashTimer)
        return kMessageNotified;
    // The audio thread may store 255 meanwhile: then that flash wins and the lowered value is
    // not written over it.
    uint8_t level = flashLevel.load(std::memory_order_relaxed);
    if (level <= kFlashFloor)
        return kMessageNotified;
    flashLevel.compare_exchange_strong(level, static_cast<uint8_t>(level - kFlashStep), std::memory_order_relaxed);
    setDirty(true);
    return kMessageNotified;
}

void CBMNeuron::draw(CDrawContext* context)
{
    context->setDrawMode(kAntialias);
    const float cx = static_cast<float>(size.left + kCentreInset);
    const float cy = static_cast<float>(size.bottom - kCentreInset);

    context->setLineWidth(1);
    context->setFrameColor(kFaintWhite);
    context->setFillColor(kDark);
    if (connectMode && feedsSelected)
        context->setLineWidth(3);

    makeHexagon(cx, cy, kOuterRadius);
    context->drawPolygon(hexagon.data(), 6, kDrawFilled);
    context->drawPolygon(hexagon.data(), 6, kDrawStroked);

    // The accent outline: the flash, or in connection editing whether this neuron is a target.
    context->setLineWidth(3);
    if (connectMode)
        setFlashLevel(targeted ? 255 : 0);
    CColor flashColor = kAccent;
    flashColor.alpha = getFlashLevel();
    context->setFrameColor(flashColor);
    context->drawPolygon(hexagon.data(), 6, kDrawStroked);

    // Threshold, then input over it: where both reach, the faint white lies twice and reads
    // brighter. A level of n strokes the first n - 1 edges from the bottom vertex.
    makeHexagon(cx, cy, kMiddleRadius);
    context->setFrameColor(kFaintWhite);
    context->drawPolyline(hexagon.data(), drawnLevel(thresholdLevel));
    context->setFrameColor(kFaintWhite);
    context->drawPolyline(hexagon.data(), drawnLevel(inputLevel));

    if (selected) {
        makeHexagon(cx, cy, kInnerRadius);
        context->setFillColor(kAccent);
        context->drawPolygon(hexagon.data(), 6, kDrawFilled);
    }
}

CMouseEventResult CBMNeuron::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (auto* bmListener = dynamic_cast<CBMControlListener*>(listener))
        bmListener->selectVoiceOfNeuron(this);
    return CBMVKnob::onMouseDown(where, buttons);
}

bool CBMNeuron::isTypeOf(const char* name) const
{
    return isName(name, "CBMNeuron") || CBMVKnob::isTypeOf(name);
}
