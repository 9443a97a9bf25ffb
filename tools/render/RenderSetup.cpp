// Turns the command line into a render plan for the loaded plug-in: selects the program,
// writes the clock settings and the --set values, and works out tempo, length and transport.
#include "tools/render/RenderSetup.h"

#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"

#include <cmath>

namespace {

// Fallbacks when the command line gives no positive tempo, length in seconds or bars. With four
// quarters per bar they make 4 * 4 * 60 / 120 = 8 seconds.
constexpr double kDefaultTempo = 120.0;
constexpr double kDefaultBars = 4.0;
constexpr double kMaxSeconds = 24.0 * 3600.0;

// Bar numbers count from 1, as a host's ruler does; positions count quarters from 0.
double barStartQuarter(int bar, const TimeSignature& signature) { return (bar - 1) * signature.quartersPerBar(); }

// Value texts are padded to a width ("   0"); the report wants the words.
std::string trimmed(const std::string& text)
{
    // Text without a non-space character makes both searches return npos, so begin is tested
    // before the length is computed. For "   0" both are 3 and the length is 1.
    const size_t begin = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

}  // namespace

// Both arguments are kept as references, so the host and the options must outlive this object.
RenderSetup::RenderSetup(TestHost& host, const RenderOptions& options) : host_(host), options_(options) {}

// The order of the steps matters: the program comes first because selecting one can replace
// parameter values, and the user's settings follow the clock settings so that a --set on the same
// parameter wins. On failure the plug-in and the plan keep whatever was already applied.
bool RenderSetup::prepare(RenderPlan& plan)
{
    if (host_.effect() == nullptr) {
        return fail("no plug-in is loaded");
    }
    // Must be known before the steps below, which use it to choose clock handling, parameter names
    // and the source of the tempo.
    isOstin_ = catalog_.describes(host_);
    plan.sampleRate = options_.sampleRate;
    plan.blockSize = options_.blockSize;
    plan.signature = options_.signature;
    plan.clock = options_.clock;
    plan.wavPath = options_.wavPath;
    plan.allOutputs = options_.allOutputs;
    plan.wavFormat = options_.wavFormat;
    plan.midiPath = options_.midiPath;
    if (!selectProgram(plan) || !writeClockSettings(plan) || !writeUserSettings(plan)) {
        return false;
    }
    // Runs after all parameter writes, because the tempo may be read back from the plug-in. The
    // MIDI cues are scheduled afterwards, against the finished timing.
    workOutTiming(plan);
    if (!scheduleMidiInput(plan)) {
        return false;
    }
    // Rounding can bring a tiny positive length to zero: 0.00001 seconds at 44100 Hz is 0.441
    // frames.
    if (plan.totalFrames < 1) {
        return fail("the render is shorter than one sample");
    }
    // Compared in frames, so at 48000 Hz the limit is 4,147,200,000; exactly 24 hours still
    // passes.
    if (plan.totalFrames > kMaxSeconds * plan.sampleRate) {
        return fail("the render is longer than 24 hours");
    }
    return true;
}

bool RenderSetup::selectProgram(RenderPlan& plan)
{
    // A negative number means that no program was requested; the plug-in stays on its current one.
    if (options_.program < 0) {
        return true;
    }
    const int32_t programs = host_.effect()->numPrograms;
    // Programs count from 0, so a number equal to the count is already out of range.
    if (options_.program >= programs) {
        return fail("--program " + std::to_string(options_.program) + " is out of range: the plug-in has " +
                    std::to_string(programs) + " programs");
    }
    host_.dispatch(effSetProgram, 0, options_.program);
    plan.program = options_.program;
    return true;
}

// Ostin's clock: mode 0 follows the host transport, mode 2 is its own clock with Play on.
bool RenderSetup::writeClockSettings(RenderPlan& plan)
{
    if (!isOstin_) {
        if (options_.clock == ClockSource::Internal) {
            return fail("--clock internal needs Ostin; this plug-in is driven by the host clock only");
        }
        return true;
    }
    if (options_.clock == ClockSource::Internal) {
        write(plan, ostin::kClockMode, 1.0f);
        write(plan, ostin::kPlayStop, 1.0f);
        // Without a requested tempo the plug-in's current value stays, and workOutTiming reads it
        // back.
        if (options_.tempo > 0.0) {
            write(plan, ostin::kTempo, catalog_.tempoToNormalized(options_.tempo));
        }
    } else {
        write(plan, ostin::kClockMode, 0.0f);
    }
    return true;
}

// Settings are applied in the order given, so a repeated key ends with its last value while the
// plan records each write. An unknown name stops the loop, with the earlier settings already
// written.
bool RenderSetup::writeUserSettings(RenderPlan& plan)
{
    const ParameterNames names = parameterNames();
    for (const ParameterSetting& setting : options_.settings) {
        std::string problem;
        const int index = names.find(setting.key, problem);
        if (index < 0) {
            return fail("--set " + problem);
        }
        write(plan, index, setting.value);
    }
    return true;
}

// Sets the parameter before asking for its display text, so that the recorded text describes the
// new value. The recorded number is the one requested, not one read back.
void RenderSetup::write(RenderPlan& plan, int32_t index, float value)
{
    host_.setParameter(index, value);
    ParameterWrite written;
    written.index = index;
    written.value = value;
    written.name = isOstin_ ? catalog_.longName(index) : host_.parameterName(index);
    written.shown = trimmed(host_.parameterDisplay(index) + " " + host_.parameterLabel(index));
    plan.writes.push_back(written);
}

// Built from the loaded plug-in on each call. Only Ostin supplies a second, long name; for others
// it is empty.
ParameterNames RenderSetup::parameterNames()
{
    ParameterNames names;
    const int32_t count = host_.effect()->numParams;
    for (int32_t i = 0; i < count; ++i) {
        names.add(i, host_.parameterName(i), isOstin_ ? catalog_.longName(i) : std::string());
    }
    return names;
}

void RenderSetup::workOutTiming(RenderPlan& plan)
{
    // On its own clock Ostin plays at its Tempo parameter, a whole number of beats per minute.
    const bool ownTempo = plan.clock == ClockSource::Internal && isOstin_;
    // Reading the parameter back lets a --set on the tempo count towards the length of the render.
    plan.tempo = ownTempo ? catalog_.tempoOf(host_.getParameter(ostin::kTempo))
                          : options_.tempo > 0.0 ? options_.tempo : kDefaultTempo;

    // A length in seconds takes precedence over bars. Two bars of three quarters at 90 beats per
    // minute give 6 * 60 / 90 = 4 seconds, or 176400 frames at 44100 Hz.
    const double bars = options_.seconds > 0.0 ? 0.0 : options_.bars > 0.0 ? options_.bars : kDefaultBars;
    const double seconds = options_.seconds > 0.0
                               ? options_.seconds
                               : bars * plan.signature.quartersPerBar() * 60.0 / plan.tempo;
    plan.totalFrames = std::llround(seconds * plan.sampleRate);

    plan.startQuarter = barStartQuarter(options_.startBar, plan.signature);
    // Bar 3 with four quarters per bar starts at quarter 8. Bars from 1 up never give a negative
    // position, so -1 can stand for no stop.
    plan.stopQuarter = options_.stopAtBar > 0 ? barStartQuarter(options_.stopAtBar, plan.signature) : -1.0;
    plan.loop = options_.loopToBar > 0;
    if (plan.loop) {
        plan.loopStartQuarter = barStartQuarter(options_.loopFromBar, plan.signature);
        // The loop ends at the start of this bar: from bar 1 to bar 3 with four quarters per bar
        // spans quarters 0 to 8.
        plan.loopEndQuarter = barStartQuarter(options_.loopToBar, plan.signature);
    }
}

bool RenderSetup::scheduleMidiInput(RenderPlan& plan)
{
    // A copy, since the options are read-only here and the file reader takes the list to fill. An
    // empty string from the reader means success.
    std::vector<MidiCue> cues = options_.midiCues;
    if (!options_.midiInPath.empty()) {
        if (const std::string problem = readMidiFileCues(options_.midiInPath, cues); !problem.empty()) {
            return fail("--midi-in " + problem);
        }
    }
    plan.midiIn = scheduleCues(cues, plan);
    return true;
}

// Returns false so that a caller can store the message and leave in one statement.
bool RenderSetup::fail(const std::string& message)
{
    error_ = message;
    return false;
}
