// Abstract root of the filters.
#pragma once

#include "dsp/bmsp_block.h"

class bmsp_filter : public bmsp_block {
protected:
    bmsp_filter() = default;
};
