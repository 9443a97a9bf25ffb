// Prints what a render did: timing, clock, settings, levels of each written output, notes sent.
#pragma once

#include "tools/render/RenderPlan.h"
#include "tools/render/RenderSession.h"

#include <ostream>
#include <string>
#include <vector>

struct RenderIdentity {
    std::string plugin;       // effect name and vendor
    std::string programName;  // empty when none was selected
    std::vector<int> voiceNotes;  // the note each voice sends, when known
};

class RenderReport {
public:
    RenderReport(const RenderPlan& plan, const RenderOutcome& outcome, const RenderIdentity& identity)
        : plan_(plan), outcome_(outcome), identity_(identity)
    {
    }

    void print(std::ostream& out) const;

    // "-inf" for silence, else one decimal.
    static std::string decibels(double dbfs);
    // Note-ons per voice, voices that share a note counted together: "V0 16, V1+V4 8".
    static std::string notesPerVoice(const std::vector<RecordedMidiEvent>& midi, const std::vector<int>& voiceNotes);
    static int64_t noteOnCount(const std::vector<RecordedMidiEvent>& midi);

private:
    void printTiming(std::ostream& out) const;
    void printClock(std::ostream& out) const;
    void printSettings(std::ostream& out) const;
    void printLevels(std::ostream& out) const;
    void printNotes(std::ostream& out) const;

    const RenderPlan& plan_;
    const RenderOutcome& outcome_;
    const RenderIdentity& identity_;
};
