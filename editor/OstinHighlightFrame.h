// The editor's frame: the pitch envelope answers for Pitch Amount, and a marker brackets the
// mixer column of the selected voice.
#pragma once

#include "editor/CHighlightFrame.h"

class OstinEditor;

class OstinHighlightFrame : public CHighlightFrame {
public:
    OstinHighlightFrame(const CRect& frameSize, void* parent, OstinEditor* ostinEditor);

    CView* getViewByTag(int32_t tag) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

private:
    void drawVoiceMarker(CDrawContext* context) const;

    OstinEditor* owner;
};
