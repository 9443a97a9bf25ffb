// A control listener for tests: records every call and answers modifier clicks as told.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/CControl.h"
#include "platform/gui/CControlListener.h"

// Keeps a log of control notifications that a test can compare once a gesture is over. Tag and
// value are copied at the moment of the call, so later changes to the control don't alter entries
// already logged.
struct RecordingListener : CControlListener {
    struct Change {
        int32_t tag;
        float value;
    };

    void valueChanged(CControl* control) override { changes.push_back({control->getTag(), control->getValue()}); }
    int32_t controlModifierClicked(CControl*, int32_t buttons) override
    {
        modifierClicks.push_back(buttons);
        return modifierAnswer;
    }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }

    std::vector<float> values() const
    {
        std::vector<float> out;
        for (const Change& c : changes)
            out.push_back(c.value);
        return out;
    }

    // Zero declines an offered modifier click, so the control still gets the press; any other
    // value consumes it.
    int32_t modifierAnswer = 0;
    std::vector<Change> changes;
    std::vector<int32_t> modifierClicks;
    int begins = 0;
    int ends = 0;
};
