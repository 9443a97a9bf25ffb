// A numeric read-out: a value printed with a bitmap font, formatted with printf, and edited
// by dragging over it continuously. During a drag the pointer is hidden; it reappears where it
// was pressed. The base of the zero-filled, delay-time and note-name read-outs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/CControl.h"

class CTypogridResource;

class CBMNumerical : public CControl {
public:
    // Buffer sizes, terminator included: longer strings are cut to fit.
    static constexpr size_t kTextSize = 50;
    static constexpr size_t kFormatSize = 10;
    static constexpr size_t kSuffixSize = 11;

    // Takes a reference to font (which may be null). The text sits at the control's left
    // edge with its cell's bottom on the control's bottom edge.
    CBMNumerical(const CRect& size, CControlListener* listener, int32_t tag, CTypogridResource* font,
                 int32_t fieldWidth, bool zeroFill);
    ~CBMNumerical() override;

    // With auto format, prints the value with the format and appends the suffix first.
    void draw(CDrawContext* context) override;
    // Left press: a gesture starts (beginEdit), the pointer hides. 100 pixels cover the range;
    // a press on or right of the decimal point makes it ten times finer.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // The gesture ends (endEdit) and the pointer shows again where it was pressed.
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    // Up or right counts positive, whichever axis moved more; a change of buttons or
    // modifiers re-bases the drag at the pointer without changing the value.
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // A drag still running when the control leaves the window (the editor closes) ends here.
    bool removed(CViewContainer* parent) override;

    // Any thread: each marks the control dirty.
    virtual void setSuffix(const char* s);
    virtual void setFormat(const char* s);
    virtual void setText(const char* s);
    virtual void setAutoFormat(bool on);
    virtual float getNumericValue() const { return value; }
    // The value change for a pointer movement from (x0, y0) to (x1, y1).
    virtual float dragAmount(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // format = "%", "-" when left-aligned, "0" when zero-filled, then width and conversion.
    virtual void updateFormat();

    const char* getText() const { return text; }
    const char* getFormat() const { return format; }
    const char* getSuffix() const { return suffix; }
    bool getAutoFormat() const { return autoFormat; }
    int32_t getFieldWidth() const { return fieldWidth; }
    float getDragScale() const { return dragScale; }
    bool isDragging() const { return dragging; }

protected:
    // The common start of a press: gesture, reference point, pointer hidden.
    void beginDrag(const CPoint& where);
    // The end of a drag, if one runs: the pointer back and shown, and endEdit when told.
    void endDrag(bool notifyEnd);
    // The common frame of a drag; with wholeSteps the change is a whole number of steps.
    CMouseEventResult followPointer(const CPoint& where, int32_t buttons, bool wholeSteps, float step);

    CTypogridResource* font;
    int32_t textX;
    int32_t textY;
    int32_t alignment = 0;
    int32_t lastButtons = 0;
    int32_t dragOriginX = 0;
    int32_t dragOriginY = 0;
    int32_t fieldWidth;
    int32_t decimals = 0;
    bool zeroFill;
    char format[kFormatSize] = {};
    char text[kTextSize] = {};
    char suffix[kSuffixSize] = {};
    float sensitivity = 0.01f;
    float dragScale = 0.0f;
    bool autoFormat = true;

private:
    bool dragging = false;
    bool pressPointerKnown = false;
    CPoint pressPointer;  // screen position at the press
};
