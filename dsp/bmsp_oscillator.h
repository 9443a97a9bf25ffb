// Abstract root of the oscillators.
#pragma once

#include "dsp/bmsp_block.h"

class bmsp_oscillator : public bmsp_block {
protected:
    bmsp_oscillator() = default;
};
