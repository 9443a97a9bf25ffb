// Default answers of a control listener: nothing consumed, gestures ignored.
#include "platform/gui/CControlListener.h"

int32_t CControlListener::controlModifierClicked(CControl*, int32_t) { return 0; }

void CControlListener::controlBeginEdit(CControl*) {}

void CControlListener::controlEndEdit(CControl*) {}
