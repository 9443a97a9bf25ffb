// Abstract root of the biquad filters after the RBJ Audio EQ Cookbook.
#pragma once

#include "dsp/bmsp_filter.h"

class bmsp_filter_rbj : public bmsp_filter {
protected:
    bmsp_filter_rbj() = default;
};
