// Renders every program of a plug-in to its own WAV and MIDI file, one report line each.
#include "tools/render/AllProgramsRender.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/host/TestHost.h"
#include "tools/render/RenderReport.h"
#include "tools/render/RenderSession.h"
#include "tools/render/RenderSetup.h"

namespace {

// The two channels of the mix as one signal: the louder peak, the power of both.
void measureMix(const RenderOutcome& outcome, ProgramRenderLine& line)
{
    ChannelLevel mix;
    double power = 0.0;
    // Channels after the second are left out of the levels and of the non-finite count.
    const size_t channels = outcome.levels.size() < 2 ? outcome.levels.size() : 2;
    for (size_t c = 0; c < channels; ++c) {
        const ChannelLevel& level = outcome.levels[c];
        // fmax ignores a NaN operand, so a NaN peak in one channel does not wipe out the other's.
        mix.peak = std::fmax(mix.peak, level.peak);
        power += level.rms * level.rms;
        line.nonFinite += level.nonFinite;
    }
    // Averages the squares, not the levels: 0.3 and 0.4 give sqrt((0.09 + 0.16) / 2), about 0.354.
    mix.rms = channels > 0 ? std::sqrt(power / static_cast<double>(channels)) : 0.0;
    line.peakDbfs = mix.peakDbfs();
    line.rmsDbfs = mix.rmsDbfs();
}

// At 48000 Hz and tempo 120, 96000 frames are 2 seconds or 4 quarters, which is one bar of 4/4.
double barsOf(const RenderPlan& plan, int64_t frames)
{
    const double quarters = static_cast<double>(frames) / plan.sampleRate * plan.tempo / 60.0;
    return quarters / plan.signature.quartersPerBar();
}

}  // namespace

std::string ProgramRenderLine::text() const
{
    char line[160];
    // The title is padded to 24 characters but not cut there; snprintf ends the whole line at 159.
    // The non-finite note is appended afterwards, outside that bound.
    std::snprintf(line, sizeof line, "%-24s peak %6s dBFS  rms %6s dBFS  %5.1f notes/bar", title.c_str(),
                  RenderReport::decibels(peakDbfs).c_str(), RenderReport::decibels(rmsDbfs).c_str(), notesPerBar);
    std::string result = line;
    if (nonFinite > 0)
        result += "  " + std::to_string(nonFinite) + " non-finite samples";
    return result;
}

AllProgramsRender::AllProgramsRender(const RenderOptions& options, std::string pluginPath)
    : options_(options), pluginPath_(std::move(pluginPath))
{
}

bool AllProgramsRender::run(std::ostream& report, std::ostream& errors)
{
    std::error_code error;
    // A folder that already exists is no error, and with the error_code argument a failure is
    // reported instead of thrown.
    std::filesystem::create_directories(options_.allProgramsDir, error);
    if (error) {
        errors << "ostin-render: " << options_.allProgramsDir << ": " << error.message() << '\n';
        return false;
    }
    TestHost probe;
    std::string problem;
    if (!openInstance(probe, problem)) {
        errors << "ostin-render: " << problem << '\n';
        return false;
    }
    // Read before close, which sets the probe's effect to null. The probe serves only for this
    // count.
    const int32_t programs = probe.effect()->numPrograms;
    probe.close();
    bool allRendered = true;
    for (int32_t p = 0; p < programs; ++p) {
        ProgramRenderLine line;
        if (renderProgram(p, line, problem)) {
            report << line.text() << '\n' << std::flush;
        } else {
            // A failed program is reported and the loop goes on, so one bad program does not cost
            // the rest. With no programs at all, run succeeds without a line.
            errors << "ostin-render: program " << p << ": " << problem << '\n';
            allRendered = false;
        }
    }
    return allRendered;
}

// The number comes from the index, so equal titles still get different names. Program 0 titled
// "Kick & Snare!" gives "01-kick-snare", and a title without letters or digits gives just "01".
std::string AllProgramsRender::fileStem(int program, const std::string& title)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d", program + 1);
    std::string stem = number;
    // Titles lead with their own number and a dash: "07 - Three Four Toms".
    const size_t dash = title.find(" - ");
    const std::string words = dash != std::string::npos ? title.substr(dash + 3) : title;
    // A dash is written only when another letter or digit follows, so a run of other characters
    // yields one dash and the end none. Starting with true separates the number from the first
    // word.
    bool pendingDash = true;
    for (char c : words) {
        // isalnum is undefined for negative values, which a plain char can hold.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0) {
            if (pendingDash)
                stem += '-';
            stem += static_cast<char>(std::tolower(u));
            pendingDash = false;
        } else {
            pendingDash = true;
        }
    }
    return stem;
}

bool AllProgramsRender::openInstance(TestHost& host, std::string& error) const
{
    // Set before load, since the plug-in may ask for them from VSTPluginMain, and open sends them
    // as well.
    host.answers().sampleRate = options_.sampleRate;
    host.answers().blockSize = options_.blockSize;
    if (!host.load(pluginPath_)) {
        error = pluginPath_ + ": " + host.error();
        return false;
    }
    host.open();
    return true;
}

// A fresh instance per program, so no program inherits the state another one left.
bool AllProgramsRender::renderProgram(int program, ProgramRenderLine& line, std::string& error)
{
    TestHost host;
    if (!openInstance(host, error))
        return false;
    line.program = program;
    line.title = host.programNameIndexed(program);
    const std::filesystem::path stem =
        std::filesystem::path(options_.allProgramsDir) / fileStem(program, line.title);
    // options_ refers to the caller's object, so the program and paths are changed in a copy.
    RenderOptions perProgram = options_;
    perProgram.program = program;
    perProgram.wavPath = stem.string() + ".wav";
    perProgram.midiPath = stem.string() + ".mid";

    RenderSetup setup(host, perProgram);
    RenderPlan plan;
    if (!setup.prepare(plan)) {
        error = setup.error();
        return false;
    }
    const RenderOutcome outcome = RenderSession(host, plan).run();
    // Closed before the outcome is checked, so both results take this path; the earlier returns
    // leave it to the host's destructor.
    host.close();
    if (!outcome.ok) {
        error = outcome.error;
        return false;
    }
    measureMix(outcome, line);
    const double bars = barsOf(plan, outcome.frames);
    // 32 note-ons over 4 bars give 8.0; a render of no length gives 0 instead of a division by
    // zero.
    line.notesPerBar = bars > 0.0 ? static_cast<double>(RenderReport::noteOnCount(outcome.midi)) / bars : 0.0;
    return true;
}
