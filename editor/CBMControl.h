// Base of the controls that own several parameter tags (pads, envelope editors, the filter
// display): the editor addresses each part by its tag, and the frame registers every tag.
#pragma once

#include <cstdint>
#include <set>

#include "editor/CBMControlListener.h"
#include "platform/gui/CControl.h"

class CBMControl : public CControl {
public:
    using CControl::CControl;

    // Any thread: applies a value to the part that carries tag and marks the control dirty
    // when it changed; a tag the control does not carry changes nothing.
    virtual void setValueForTag(int32_t partTag, float partValue) = 0;

    // Editor thread: reports (tag, value) to the listener, if it is a CBMControlListener.
    virtual void reportTagValue(int32_t partTag, float partValue)
    {
        if (auto* bmListener = dynamic_cast<CBMControlListener*>(listener))
            bmListener->tagValueChanged(partTag, partValue);
    }

    // Every tag >= 0 the control carries, in ascending order.
    virtual std::set<int32_t> collectTags() const = 0;

    bool isTypeOf(const char* name) const override { return isName(name, "CBMControl") || CControl::isTypeOf(name); }
};
