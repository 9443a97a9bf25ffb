// The neuron control: hexagon geometry, its drawing, the flash fade and the selecting press.
#include "controls/CBMNeuron.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/CDrawLayer.h"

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
    // The accent outline: the flash, or in connection editing whether this neuron is a target.
    if (connectMode)
        setFlashLevel(targeted ? 255 : 0);
    if (!drawFaceFromLayer(context))
        drawFace(context);
    drawFlash(context);
}

float CBMNeuron::centreX() const { return static_cast<float>(size.left + kCentreInset); }

float CBMNeuron::centreY() const { return static_cast<float>(size.bottom - kCentreInset); }

CBMNeuron::Face CBMNeuron::currentFace() const
{
    return Face{size, drawnLevel(inputLevel), drawnLevel(thresholdLevel), selected, connectMode && feedsSelected};
}

bool CBMNeuron::prepareLayer(CDrawContext* context, std::unique_ptr<CDrawLayer>& layer, const CRect& drawnFor)
{
    if (layer != nullptr && drawnFor == size)
        return true;
    layer = context->createLayer(size.width(), size.height());
    return false;
}

CDrawContext& CBMNeuron::beginLayer(CDrawLayer& layer) const
{
    layer.clear();
    CDrawContext& drawn = layer.getContext();
    drawn.restoreDefaults();
    drawn.setOffset(CPoint(-size.left, -size.top));
    return drawn;
}

bool CBMNeuron::drawFaceFromLayer(CDrawContext* context)
{
    const Face face = currentFace();
    const bool kept = prepareLayer(context, faceLayer, layerFace.size) && face == layerFace;
    if (faceLayer == nullptr)
        return false;
    if (!kept) {
        drawFace(&beginLayer(*faceLayer));
        layerFace = face;
    }
    context->drawBitmap(faceLayer->getPicture(), size, CPoint(0, 0), 255);
    return true;
}

void CBMNeuron::drawFace(CDrawContext* context)
{
    const Face face = currentFace();
    context->setDrawMode(kAntialias);
    context->setLineWidth(face.wideOutline ? 3 : 1);
    context->setFrameColor(kFaintWhite);
    context->setFillColor(kDark);
    makeHexagon(centreX(), centreY(), kOuterRadius);
    context->drawPolygon(hexagon.data(), 6, kDrawFilled);
    context->drawPolygon(hexagon.data(), 6, kDrawStroked);

    // Threshold, then input over it: where both reach, the faint white lies twice and reads
    // brighter. A level of n strokes the first n - 1 edges from the bottom vertex. The ring
    // lies well inside the accent outline, which is why that may come last.
    context->setLineWidth(3);
    makeHexagon(centreX(), centreY(), kMiddleRadius);
    context->drawPolyline(hexagon.data(), face.thresholdLevel);
    context->drawPolyline(hexagon.data(), face.inputLevel);

    if (face.selected) {
        makeHexagon(centreX(), centreY(), kInnerRadius);
        context->setFillColor(kAccent);
        context->drawPolygon(hexagon.data(), 6, kDrawFilled);
    }
}

void CBMNeuron::drawFlash(CDrawContext* context)
{
    // The outline at full strength once, then copied at the flash's alpha: the same blend as
    // stroking it in the faded colour, for the price of a copy.
    if (!prepareLayer(context, flashLayer, flashLayerSize) && flashLayer != nullptr) {
        strokeOutline(&beginLayer(*flashLayer), 255);
        flashLayerSize = size;
    }
    if (flashLayer != nullptr)
        context->drawBitmap(flashLayer->getPicture(), size, CPoint(0, 0), getFlashLevel());
    else
        strokeOutline(context, getFlashLevel());
}

void CBMNeuron::strokeOutline(CDrawContext* context, uint8_t alpha)
{
    context->setDrawMode(kAntialias);
    context->setLineWidth(3);
    CColor color = kAccent;
    color.alpha = alpha;
    context->setFrameColor(color);
    makeHexagon(centreX(), centreY(), kOuterRadius);
    context->drawPolygon(hexagon.data(), 6, kDrawStroked);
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
