// What a control tells the object that listens to it (the editor).
#pragma once

#include <cstdint>

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // Editor thread: the control's value changed through the user.
    virtual void valueChanged(CControl* control) = 0;
    // Editor thread, from the view container before the control sees a press with the right
    // button or Shift, Control or Alt held; non-zero (1) consumes the press.
    virtual int32_t controlModifierClicked(CControl* control, int32_t buttons);
    // Editor thread: a gesture of the control starts or ends.
    virtual void controlBeginEdit(CControl* control);
    virtual void controlEndEdit(CControl* control);
};
