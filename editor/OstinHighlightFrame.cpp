// The tag alias and the selected voice's mixer marker.
#include "editor/OstinHighlightFrame.h"

#include "editor/OstinEditor.h"
#include "params/ParameterTags.h"
#include "platform/gui/CDrawContext.h"

namespace {

// Adds two things to the base frame. A lookup for one pitch tag is answered through another, so a
// multi-tag control can be found by either. After the base class has drawn, two white brackets go
// on top around one mixer column, their place worked out from the editor's current voice at each
// draw.
constexpr int32_t kPitchAmountSlot = ostin::voiceSlotTag(ostin::kVoicePitchAmount);
constexpr int32_t kPitchAttackSlot = ostin::voiceSlotTag(ostin::kVoicePitchAttackTime);
// The marker brackets the level slider of a mixer column; columns are 38 pixels apart.
constexpr int32_t kMarkerLeft = 108;
constexpr int32_t kMarkerTop = 348;
constexpr int32_t kColumnPitch = 38;
constexpr int32_t kMarkerHeight = 59;
constexpr int32_t kMarkerWidth = 30;
constexpr int32_t kBracketArm = 4;

}  // namespace

OstinHighlightFrame::OstinHighlightFrame(const CRect& frameSize, void* parent, OstinEditor* ostinEditor)
    : CHighlightFrame(frameSize, parent, ostinEditor), owner(ostinEditor)
{
}

CView* OstinHighlightFrame::getViewByTag(int32_t tag)
{
    // Only this one tag is swapped; other tags reach the base lookup unchanged.
    return CHighlightFrame::getViewByTag(tag == kPitchAmountSlot ? kPitchAttackSlot : tag);
}

void OstinHighlightFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CHighlightFrame::drawRect(context, updateRect);
    // The marker belongs to page 0 only, since the other page shows different controls in the same
    // area.
    if (context != nullptr && owner != nullptr && owner->getPage() == 0)
        drawVoiceMarker(context);
}

void OstinHighlightFrame::drawVoiceMarker(CDrawContext* context) const
{
    // Voice 2 gives 108 + 38 * 2 = 184, so the brackets span 184 to 214.
    const int32_t x0 = kMarkerLeft + kColumnPitch * owner->getCurrentVoice();
    const int32_t y0 = kMarkerTop;
    const int32_t y1 = y0 + kMarkerHeight;
    const CPoint left[] = {{x0 + kBracketArm, y0}, {x0, y0}, {x0, y1}, {x0 + kBracketArm, y1}};
    const int32_t xr = x0 + kMarkerWidth;
    const CPoint right[] = {{xr - kBracketArm, y0}, {xr, y0}, {xr, y1}, {xr - kBracketArm, y1}};

    const CDrawContext::SavedState saved(*context);
    context->setLineWidth(1);
    context->setFrameColor(kWhiteCColor);
    context->drawPolyline(left, 4);
    context->drawPolyline(right, 4);
}
