// A frame that knows its controls by tag and outlines the one being learned.
#pragma once

#include <cstdint>
#include <map>

#include "platform/gui/CColor.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"

class CHighlightFrame : public CFrame {
public:
    CHighlightFrame(const CRect& frameSize, void* parent, VSTGUIEditorInterface* owner);
    ~CHighlightFrame() override;

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Knobs in this frame always follow vertical mouse movement, whatever the host asked.
    int32_t getKnobMode() const override { return kLinearMode; }

    // Editor thread. Adds the view as a child under every tag it carries (a CBMControl) or
    // under its one tag (a CControl); a later view with the same tag replaces the mapping.
    virtual void addMultiTagView(CView* view);
    virtual void addTaggedView(CView* view);

    virtual void setHighlightedView(CView* view) { highlightedView = view; }
    virtual CView* getHighlightedView() const { return highlightedView; }
    virtual void setHighlightColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // Outlines the control of tag (none when no control has it), or removes the outline.
    virtual void setHighlight(int32_t tag, bool on);
    // The outline's rectangle: the highlighted view's.
    virtual void getHighlightRect(int32_t tag, CRect& rect);
    // Null for a tag no view carries.
    virtual CView* getViewByTag(int32_t tag);

protected:
    CView* lookUp(int32_t tag) const;

private:
    CView* highlightedView = nullptr;
    CColor highlightColor{255, 255, 255, 255};
    std::map<int32_t, CView*> viewsByTag;
};
