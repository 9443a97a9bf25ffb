// Prints what a render did: timing, clock, settings, levels of each written output, notes sent.
#include "tools/render/RenderReport.h"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace {

// Prints one finished render as aligned text lines, section by section, from the plan, the outcome
// and the identity. The report keeps references to all three, so they must outlive it. Notes are
// counted from the recorded MIDI bytes: a 0x90 status on any channel starts a note if its velocity
// is above 0, and ends one if it is 0. The static helpers need no report object.
bool isNoteOn(const RecordedMidiEvent& event) { return (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0; }

// The mask drops the channel in the low four bits, so 0x83 is a note-off and 0x93 with velocity 0
// is one too.
bool isNoteOff(const RecordedMidiEvent& event)
{
    return (event.bytes[0] & 0xF0) == 0x80 || ((event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] == 0);
}

std::string fixed(double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// Bar numbers as the command line gives them: the bar starting at this quarter, from 1.
std::string barAt(double quarter, const TimeSignature& signature)
{
    // A 6/8 bar lasts 3 quarters, so quarter 6 gives 6 / 3 + 1 = bar 3.
    return fixed(quarter / signature.quartersPerBar() + 1.0, 0);
}

std::string formatName(WavSampleFormat format) { return format == WavSampleFormat::Pcm24 ? "24-bit PCM" : "32-bit float"; }

}  // namespace

void RenderReport::print(std::ostream& out) const
{
    out << "ostin-render: " << identity_.plugin << '\n';
    printTiming(out);
    printClock(out);
    printSettings(out);
    printLevels(out);
    printNotes(out);
}

void RenderReport::printTiming(std::ostream& out) const
{
    // The length comes from the frames rendered: 352800 frames at 44100 Hz print as 8.000 s.
    out << "  length      " << fixed(static_cast<double>(outcome_.frames) / plan_.sampleRate, 3) << " s, "
        << outcome_.frames << " frames at " << fixed(plan_.sampleRate, 0) << " Hz in blocks of " << plan_.blockSize
        << '\n';
    if (plan_.program >= 0) {
        out << "  program     " << plan_.program << " \"" << identity_.programName << "\"\n";
    }
}

void RenderReport::printClock(std::ostream& out) const
{
    // Whole tempos print without decimals and others with two: 120 gives "120 bpm", 97.5 gives
    // "97.50 bpm".
    const std::string tempo = fixed(plan_.tempo, plan_.tempo == std::floor(plan_.tempo) ? 0 : 2) + " bpm, " +
                              std::to_string(plan_.signature.numerator) + "/" +
                              std::to_string(plan_.signature.denominator);
    // The host transport stays stopped on the internal clock, so there are no start, stop or loop
    // bars to print.
    if (plan_.clock == ClockSource::Internal) {
        out << "  clock       internal at " << tempo << '\n';
        return;
    }
    out << "  clock       host transport at " << tempo << ", playing from bar "
        << barAt(plan_.startQuarter, plan_.signature);
    // A negative stopQuarter means that playback runs to the end, so nothing is printed for it.
    if (plan_.stopQuarter >= 0.0) {
        out << ", stopping at bar " << barAt(plan_.stopQuarter, plan_.signature);
    }
    if (plan_.loop) {
        out << ", looping bars " << barAt(plan_.loopStartQuarter, plan_.signature) << " to "
            << barAt(plan_.loopEndQuarter, plan_.signature);
    }
    out << '\n';
}

void RenderReport::printSettings(std::ostream& out) const
{
    for (const ParameterWrite& write : plan_.writes) {
        out << "  set         " << std::setw(3) << write.index << " " << write.name << " = " << fixed(write.value, 3)
            << " (" << write.shown << ")\n";
    }
}

void RenderReport::printLevels(std::ostream& out) const
{
    if (!plan_.wavPath.empty()) {
        out << "  audio       " << plan_.wavPath << ": " << outcome_.levels.size() << " channels, "
            << formatName(plan_.wavFormat) << '\n';
    } else {
        out << "  audio       not written; levels of the mix:\n";
    }
    // Levels are measured whether or not a WAV file is written, so this list is printed in both
    // cases.
    for (size_t c = 0; c < outcome_.levels.size(); ++c) {
        const ChannelLevel& level = outcome_.levels[c];
        const std::string name = c < outcome_.channelNames.size() ? outcome_.channelNames[c] : "";
        // setw applies to the next item only, but left and right persist; switching back to right
        // keeps the numbers aligned.
        out << "    " << std::left << std::setw(16) << name << std::right << " peak " << std::setw(6)
            << decibels(level.peakDbfs()) << " dBFS   RMS " << std::setw(6) << decibels(level.rmsDbfs()) << " dBFS";
        if (level.nonFinite > 0) {
            out << "   " << level.nonFinite << " samples NaN or infinite";
        }
        out << '\n';
    }
}

void RenderReport::printNotes(std::ostream& out) const
{
    int64_t offs = 0;
    for (const RecordedMidiEvent& event : outcome_.midi) {
        offs += isNoteOff(event) ? 1 : 0;
    }
    out << "  midi        " << noteOnCount(outcome_.midi) << " notes sent (" << offs << " note-offs)";
    if (!plan_.midiPath.empty()) {
        out << ", written to " << plan_.midiPath;
    }
    out << '\n';
    // The text is empty when the voices' notes are not known, and the line is then left out.
    const std::string perVoice = notesPerVoice(outcome_.midi, identity_.voiceNotes);
    if (!perVoice.empty()) {
        out << "  per voice   " << perVoice << '\n';
    }
}

// Silence has a level of minus infinity; NaN is not finite either and prints the same.
std::string RenderReport::decibels(double dbfs) { return std::isfinite(dbfs) ? fixed(dbfs, 1) : "-inf"; }

int64_t RenderReport::noteOnCount(const std::vector<RecordedMidiEvent>& midi)
{
    int64_t count = 0;
    for (const RecordedMidiEvent& event : midi) {
        count += isNoteOn(event) ? 1 : 0;
    }
    return count;
}

// Counts note-ons per note number, then gives each distinct note to all voices that send it. With
// voice notes 36, 38, 36 and 16 hits on 36, 8 on 38 and 4 on 42 the text is "V0+V2 16, V1 8, other
// notes 4".
std::string RenderReport::notesPerVoice(const std::vector<RecordedMidiEvent>& midi, const std::vector<int>& voiceNotes)
{
    if (voiceNotes.empty()) {
        return {};
    }
    std::map<int, int64_t> perNote;
    for (const RecordedMidiEvent& event : midi) {
        if (isNoteOn(event)) {
            ++perNote[event.bytes[1]];
        }
    }
    std::string text;
    std::map<int, bool> listed;
    for (size_t v = 0; v < voiceNotes.size(); ++v) {
        const int note = voiceNotes[v];
        // The first lookup of a note inserts false, so only later voices with the same note are
        // skipped; they were already named in the first voice's group.
        if (listed[note]) {
            continue;
        }
        listed[note] = true;
        std::string voices = "V" + std::to_string(v);
        for (size_t w = v + 1; w < voiceNotes.size(); ++w) {
            if (voiceNotes[w] == note) {
                voices += "+V" + std::to_string(w);
            }
        }
        // A voice that never played is still listed, since the lookup creates a count of 0.
        text += (text.empty() ? "" : ", ") + voices + " " + std::to_string(perNote[note]);
        // Erasing the counted notes leaves exactly those that belong to no voice for the sum
        // below.
        perNote.erase(note);
    }
    int64_t others = 0;
    for (const auto& entry : perNote) {
        others += entry.second;
    }
    if (others > 0) {
        // The leading comma is always right here: voiceNotes is not empty, so at least one group
        // precedes it.
        text += ", other notes " + std::to_string(others);
    }
    return text;
}
