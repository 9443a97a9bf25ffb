// The editor's side of every control: single values through valueChanged, the values of
// multi-tag controls through tagValueChanged, the one entry for control-to-plug-in traffic.
#pragma once

#include <cstdint>

#include "platform/gui/CControlListener.h"

class CBMNeuron;

class CBMControlListener : public CControlListener {
public:
    // Editor thread: a control reports a new value for one of its tags (normalized, or the
    // control's own plain value where the editor says so).
    virtual void tagValueChanged(int32_t tag, float value) = 0;
    // Editor thread: a neuron was pressed; it becomes the selected one before it handles the press.
    virtual void selectVoiceOfNeuron(CBMNeuron*) {}
};
