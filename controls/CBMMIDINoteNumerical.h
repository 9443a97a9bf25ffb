// A note-number read-out that shows a note name and octave.
#pragma once

#include "controls/CBMNumerical.h"

class CBMMIDINoteNumerical : public CBMNumerical {
public:
    // Continuous drags, 0.4 of the sensitivity (0.4 notes per pixel over 0 .. 100).
    CBMMIDINoteNumerical(const CRect& size, CControlListener* listener, int32_t tag, CTypogridResource* font);

    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Any thread: the text becomes the note name and octave of the value, truncated
    // (60 "C3", 0 "C-2"); the control is not marked dirty.
    void setValue(float v) override;
};
