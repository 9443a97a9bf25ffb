// Base of the filter display: frequency and width with their tags, and presses that hide the
// pointer until the release puts it back beside the moved handle.
#pragma once

#include <cstdint>
#include <set>

#include "editor/CBMControl.h"
#include "editor/CBMControlListener.h"
#include "platform/gui/CColor.h"

class Kestrel3FilterControl : public CBMControl {
public:
    // Editor thread. The control's own tag (its edit gesture) is freqTag.
    Kestrel3FilterControl(const CRect& size, CBMControlListener* listener, int32_t freqTag, int32_t widthTag);
    ~Kestrel3FilterControl() override;

    // Stores a value for freqTag or widthTag, clamped to 0 .. 1; NaN and other tags change nothing.
    void setValueForTag(int32_t partTag, float value) override;
    // The value of a tag the control carries, else 0.
    virtual float getTagValue(int32_t partTag) const;
    // The point that follows frequency (across) and width (up); the pointer is restored by its motion.
    virtual void getHandlePoint(CPoint& point) const;

    std::set<int32_t> collectTags() const override;

    // Any button: begins the edit, hides the pointer and hands the press to onMouseMoved.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Shows the pointer again, moved by as much as the handle point moved, and ends the edit.
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    // A control taken out mid-press gives the pointer back while it still knows its frame.
    bool removed(CViewContainer* parent) override;
    bool isTypeOf(const char* name) const override;

    bool isPressed() const { return pressed; }

protected:
    // Stores value clamped to 0 .. 1 into field; false when NaN or when nothing changed.
    static bool storeUnit(float& field, float value);

    int32_t freqTag;
    int32_t widthTag;
    float freq = 0.0f;
    float width = 0.0f;
    CColor bracketColor;
    CColor markColor;
    int32_t handleSize;
    int32_t pressCursorX = 0;
    int32_t pressCursorY = 0;
    int32_t pressHandleX = 0;
    int32_t pressHandleY = 0;

private:
    void hidePointerAtPress();
    void finishPress();

    bool pressed = false;             // an edit is open and the pointer is hidden by this control
    bool pressCursorKnown = false;    // the press position could be read, so restoring may move it
};
