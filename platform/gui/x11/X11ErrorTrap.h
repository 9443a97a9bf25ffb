// Non-fatal X error handling for our own display connections; other displays keep theirs.
#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

class X11ErrorTrap {
public:
    // Editor thread: from now on errors on display are counted, not fatal.
    static bool attach(Display* display);
    // Editor thread: after the display is closed. The last detach restores the handler
    // that was installed before ours, if ours is still the installed one.
    static void detach(Display* display);
    // Errors seen on display since attach (after XSync for a synchronous answer).
    static uint32_t errorCount(Display* display);
};
