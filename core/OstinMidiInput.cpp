// MIDI input from the host; notes and controllers are not handled yet.
#include "core/Ostin.h"

int32_t Ostin::processEvents(VstEvents*) { return 1; }
