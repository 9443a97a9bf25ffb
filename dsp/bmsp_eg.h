// Abstract root of the envelope generators.
#pragma once

#include "dsp/bmsp_block.h"

class bmsp_eg : public bmsp_block {
protected:
    bmsp_eg() = default;
};
