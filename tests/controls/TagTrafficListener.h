// A listener for control tests: records every report in order, and can echo multi-tag values
// back into a control the way the editor does.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "editor/CBMControl.h"
#include "editor/CBMControlListener.h"

// Collects what controls tell their listener. Plain value changes and tag reports share one list
// in order of arrival, modifier clicks go into another, and edit begins and ends are just counted,
// so their place among the reports is lost. A test can empty the reports with take() between
// steps.
struct TagTrafficListener : CBMControlListener {
    struct Report {
        int32_t tag;
        float value;
        bool operator==(const Report& o) const { return tag == o.tag && value == o.value; }
    };

    // Reads the tag and value from the control during the call, so the report keeps what the
    // control held then.
    void valueChanged(CControl* control) override { reports.push_back({control->getTag(), control->getValue()}); }
    void tagValueChanged(int32_t tag, float value) override
    {
        reports.push_back({tag, value});
        if (echoInto != nullptr)
            echoInto->setValueForTag(tag, value);
    }
    int32_t controlModifierClicked(CControl*, int32_t buttons) override
    {
        modifierClicks.push_back(buttons);
        return 0;
    }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }

    bool allReportsInUnitRange() const
    {
        // Written as a negation so that a NaN counts as out of range.
        for (const Report& r : reports)
            if (!(r.value >= 0.0f && r.value <= 1.0f))
                return false;
        return true;
    }
    std::vector<Report> take()
    {
        std::vector<Report> out;
        // The swap leaves reports empty for the next step; modifierClicks and the two counters
        // keep running.
        out.swap(reports);
        return out;
    }

    CBMControl* echoInto = nullptr;
    std::vector<Report> reports;
    std::vector<int32_t> modifierClicks;
    int begins = 0;
    int ends = 0;
};

inline std::ostream& operator<<(std::ostream& out, const TagTrafficListener::Report& r)
{
    return out << "{" << r.tag << ", " << r.value << "}";
}
