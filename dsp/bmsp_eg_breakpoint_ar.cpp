// Attack/decay envelope: three breakpoints 0 -> 1 -> 0.
#include "dsp/bmsp_eg_breakpoint_ar.h"

// Adds a third breakpoint to the base's two, then sets a 1 ms rise and a 250 ms fall.
bmsp_eg_breakpoint_ar::bmsp_eg_breakpoint_ar() {
    addBreakpoint(0.0f, 200.0f);
    setLevel(0, 0.0f);
    setLevel(1, 1.0f);
    setTime(1, 1.0f);
    setLevel(2, 0.0f);
    setTime(2, 250.0f);
}
