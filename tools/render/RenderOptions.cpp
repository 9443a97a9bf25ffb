// The options of ostin-render and the checks on their combination.
#include "tools/render/RenderOptions.h"

#include <cstdio>

namespace {

// Gives the parser a handler for each option, which converts the text, checks its range and stores
// the value in this object. Handlers and the read functions return an error text, empty when the
// value is accepted. Rules that involve several options wait for validate(), which has to run
// after parsing because options may come in any order. The handlers capture this, so the
// RenderOptions object must stay in place for as long as the parser may call them.
constexpr double kMinSampleRate = 8000.0;
constexpr double kMaxSampleRate = 384000.0;
constexpr long long kMaxBlockSize = 8192;
constexpr double kMaxSeconds = 24.0 * 3600.0;
constexpr double kMaxBars = 100000.0;
constexpr double kMaxTempo = 999.0;
// Ostin's own clock has the range of its Tempo parameter.
constexpr double kMinInternalTempo = 20.0;
constexpr double kMaxInternalTempo = 240.0;
constexpr int kMaxBar = 100000;

// %g drops trailing zeros and keeps six significant digits: 0.001 and 100000 print as they are,
// while a bound of 1000000 would show as 1e+06.
std::string shortNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Both bounds are allowed values, and out keeps its old value when the text is refused, so a
// default survives.
std::string readNumber(const std::string& text, double low, double high, double& out)
{
    double value = 0.0;
    if (!CommandLine::toDouble(text, value))
        return "\"" + text + "\" is not a number";
    if (value < low || value > high)
        return text + " is outside " + shortNumber(low) + " to " + shortNumber(high);
    out = value;
    return {};
}

// The range is checked in long long, before a caller narrows the result, so a huge number cannot
// wrap into the allowed range.
std::string readWhole(const std::string& text, long long low, long long high, long long& out)
{
    long long value = 0;
    if (!CommandLine::toInt(text, value))
        return "\"" + text + "\" is not a whole number";
    if (value < low || value > high)
        return text + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    out = value;
    return {};
}

// kMaxBar keeps the cast to int lossless, and out changes only on success.
std::string readBar(const std::string& text, int& out)
{
    long long bar = 0;
    std::string problem = readWhole(text, 1, kMaxBar, bar);
    if (problem.empty())
        out = static_cast<int>(bar);
    return problem;
}

std::string readTimeSignature(const std::string& text, TimeSignature& out)
{
    const std::size_t slash = text.find('/');
    long long numerator = 0;
    long long denominator = 0;
    // The missing slash is tested first; past that test, slash + 1 is at most the length of the
    // text, which substr accepts and answers with an empty string.
    if (slash == std::string::npos || !CommandLine::toInt(text.substr(0, slash), numerator) ||
        !CommandLine::toInt(text.substr(slash + 1), denominator))
        return "\"" + text + "\" is not N/D, for example 6/8";
    TimeSignature signature;
    // Anything outside 1 to 64 becomes 0 before the cast and is left for isValid() to refuse. Cast
    // directly, 4294967300 would typically wrap to 4 and pass for a real numerator.
    signature.numerator = numerator > 0 && numerator <= 64 ? static_cast<int32_t>(numerator) : 0;
    signature.denominator = denominator > 0 && denominator <= 64 ? static_cast<int32_t>(denominator) : 0;
    if (!signature.isValid())
        return text + ": the numerator must be 1 to 64 and the denominator a power of two up to 64";
    out = signature;
    return {};
}

// Fills both ends or neither: from and to are assigned only after every check has passed.
std::string readLoop(const std::string& text, int& from, int& to)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return "\"" + text + "\" is not A:B, for example 1:3";
    int a = 0;
    int b = 0;
    std::string problem = readBar(text.substr(0, colon), a);
    // The second bar is read only when the first was good, so the message names the first mistake.
    if (problem.empty())
        problem = readBar(text.substr(colon + 1), b);
    if (!problem.empty())
        return problem;
    // The end bar itself is not played: 1:3 repeats bars 1 and 2, and 3:3 would hold nothing.
    if (b <= a)
        return "the loop must end after it starts: " + text;
    from = a;
    to = b;
    return {};
}

}  // namespace

void RenderOptions::describe(CommandLine& commandLine)
{
    commandLine.addValue("--plugin", "PATH",
                         "the plug-in binary to load (default: the Ostin.so next to ostin-render, else the "
                         "installed one, else ~/.vst/Ostin.so)",
                         [this](const std::string& value) {
                             // An empty pluginPath means the default is to be looked up, so an
                             // explicitly empty path is an error rather than a silent request for
                             // the default.
                             pluginPath = value;
                             return value.empty() ? std::string("empty path") : std::string();
                         });
    commandLine.addFlag("--info", "print the identity and the parameter list", [this] { info = true; });
    describeRendering(commandLine);
    describeClock(commandLine);
    describeOutputs(commandLine);
    describeMidiInput(commandLine);
    describeBatch(commandLine);
    commandLine.addFlag("--help", "print this text", [this] { help = true; });
}

void RenderOptions::describeRendering(CommandLine& commandLine)
{
    commandLine.addValue("--sample-rate", "HZ", "sample rate, 8000 to 384000 (44100)", [this](const std::string& v) {
        long long rate = 0;
        std::string problem = readWhole(v, static_cast<long long>(kMinSampleRate),
                                        static_cast<long long>(kMaxSampleRate), rate);
        // After a refused text rate is still 0 and is stored as well, so the member counts only
        // when no problem was returned; --block and --program work the same way.
        sampleRate = static_cast<double>(rate);
        return problem;
    });
    commandLine.addValue("--block", "FRAMES", "frames per process call, 1 to 8192 (512)", [this](const std::string& v) {
        long long frames = 0;
        std::string problem = readWhole(v, 1, kMaxBlockSize, frames);
        blockSize = static_cast<int32_t>(frames);
        return problem;
    });
    // The lower bound keeps an accepted length above zero, which lets validate() take a positive
    // value as a sign that the option was given.
    commandLine.addValue("--seconds", "N", "length in seconds", [this](const std::string& v) {
        return readNumber(v, 1.0e-3, kMaxSeconds, seconds);
    });
    commandLine.addValue("--bars", "N", "length in bars of the time signature (4)", [this](const std::string& v) {
        return readNumber(v, 1.0e-3, kMaxBars, bars);
    });
    commandLine.addValue("--program", "N", "select this program first", [this](const std::string& v) {
        long long number = 0;
        // The limit only keeps the number within int. Whether the plug-in has such a program
        // cannot be checked here, as it is loaded after parsing.
        std::string problem = readWhole(v, 0, 1000000, number);
        program = static_cast<int>(number);
        return problem;
    });
    commandLine.addValue("--set", "KEY=VALUE",
                         "set a parameter (index, short or long name) to a normalized value 0..1; repeatable",
                         [this](const std::string& v) {
                             ParameterSetting setting;
                             std::string problem;
                             // Settings collect in the order typed, with the key still as text,
                             // since names can be resolved only against a loaded plug-in.
                             if (parseParameterSetting(v, setting, problem))
                                 settings.push_back(setting);
                             return problem;
                         });
}

void RenderOptions::describeClock(CommandLine& commandLine)
{
    commandLine.addValue("--clock", "host|internal",
                         "host: Ostin follows the host transport (Clock Mode 0); internal: its own clock "
                         "plays (Clock Mode 2, Play on) (host)",
                         [this](const std::string& v) {
                             if (v != "host" && v != "internal")
                                 return "\"" + v + "\" is neither host nor internal";
                             clock = v == "host" ? ClockSource::Host : ClockSource::Internal;
                             return std::string();
                         });
    // Takes the wider host range whatever the clock, because --clock may still follow. With
    // --tempo 300 --clock internal, 300 passes here and validate() refuses it.
    commandLine.addValue("--tempo", "BPM", "tempo, 1 to 999 on the host clock, 20 to 240 on the internal one (120)",
                         [this](const std::string& v) { return readNumber(v, 1.0, kMaxTempo, tempo); });
    commandLine.addValue("--time-sig", "N/D", "time signature (4/4)",
                         [this](const std::string& v) { return readTimeSignature(v, signature); });
    commandLine.addValue("--start-bar", "BAR", "host transport starts playing at this bar (1)",
                         [this](const std::string& v) { return readBar(v, startBar); });
    commandLine.addValue("--stop-at-bar", "BAR", "host transport stops at the start of this bar",
                         [this](const std::string& v) { return readBar(v, stopAtBar); });
    // Sets both ends together, and the end bar is at least 2, so loopToBar > 0 alone tells that a
    // loop was asked for.
    commandLine.addValue("--loop", "A:B", "host transport loops from bar A to the start of bar B",
                         [this](const std::string& v) { return readLoop(v, loopFromBar, loopToBar); });
}

void RenderOptions::describeOutputs(CommandLine& commandLine)
{
    commandLine.addValue("--out", "FILE.wav", "write the stereo mix as WAV", [this](const std::string& v) {
        wavPath = v;
        return v.empty() ? std::string("empty path") : std::string();
    });
    commandLine.addFlag("--all-outputs", "write all of the plug-in's outputs (16 for Ostin) instead of the mix",
                        [this] { allOutputs = true; });
    commandLine.addFlag("--pcm24", "write 24-bit PCM instead of 32-bit float", [this] {
        wavFormat = WavSampleFormat::Pcm24;
    });
    commandLine.addValue("--midi-out", "FILE.mid", "write the MIDI the plug-in sends as a standard MIDI file",
                         [this](const std::string& v) {
                             midiPath = v;
                             return v.empty() ? std::string("empty path") : std::string();
                         });
    commandLine.addFlag("--progress", "show progress on stderr even when it is not a terminal",
                        [this] { progress = true; });
}

// Returns the first conflict found. Unset options are recognised by their defaults: negative
// lengths, tempo and program, zero bars and empty paths.
std::string RenderOptions::validate() const
{
    // Neither of these renders, so conflicts between render options do not matter.
    if (help || info)
        return {};
    if (seconds > 0.0 && bars > 0.0)
        return "give the length as --seconds or --bars, not both";
    if (clock == ClockSource::Internal) {
        // A negative tempo means none was given and must not be measured against the range.
        if (tempo > 0.0 && (tempo < kMinInternalTempo || tempo > kMaxInternalTempo))
            return "--tempo on the internal clock must be 20 to 240";
        // Bar 1 is the default, so an explicit --start-bar 1 looks like no option and is accepted.
        if (startBar != 1 || stopAtBar > 0 || loopToBar > 0)
            return "--start-bar, --stop-at-bar and --loop drive the host transport: use them with --clock host";
    }
    // The stop falls at the start of its bar: from bar 3, stopping at 4 plays one bar and stopping
    // at 3 would play none.
    if (stopAtBar > 0 && stopAtBar <= startBar)
        return "--stop-at-bar must come after --start-bar";
    // Only the end is compared, so starting inside the loop is allowed: bar 2 fits 1:3, bar 3 does
    // not.
    if (loopToBar > 0 && loopToBar <= startBar)
        return "--loop must end after --start-bar";
    if (!allProgramsDir.empty() && (program >= 0 || !wavPath.empty() || !midiPath.empty()))
        return "--all-programs names its own programs and files: leave out --program, --out and --midi-out";
    // A render of all programs names its own files, so there --all-outputs is valid without --out.
    if (allOutputs && wavPath.empty() && allProgramsDir.empty())
        return "--all-outputs needs --out";
    return {};
}
