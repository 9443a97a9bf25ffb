// Smoke test of the Windows plug-in under wine: loads Ostin.dll through VSTPluginMain in the
// test host and drives it as a host does — identity, parameters, chunks, a transport-clocked render.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "params/ParameterLayout.h"
#include "tests/windows/CheckTally.h"
#include "tools/host/SimulatedTransport.h"
#include "tools/host/TestHost.h"

namespace {

// Loads the plug-in through its exported entry point and compares its answers with fixed
// expectations. run keeps one TestHost open and passes it through the checks in order, so the
// edits of one check are still there for the next. Checks that need factory state or a second
// instance load the plug-in again from the same path. Results go into one CheckTally, whose totals
// become the exit status, and a failed load ends the run early because there is nothing left to
// ask.
constexpr int32_t kPrograms = 43;
constexpr int32_t kOutputs = 16;
constexpr int32_t kProgramBytes = 836;
// A bank is exactly as large as its programs laid end to end: 43 * 836 = 35948.
constexpr int32_t kBankBytes = 35948;
constexpr double kSampleRate = 44100.0;

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string parameterLabel(int32_t index) { return "parameter " + std::to_string(index); }

// Hands a saved chunk back, with index 1 for one program and 0 for the whole bank. The bytes are
// taken by value because dispatch wants a writable pointer, so the caller's copy stays fit for
// later comparison. Returns the plug-in's answer, 1 when it accepts.
intptr_t restore(TestHost& host, std::vector<uint8_t> bytes, bool program)
{
    return host.dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(bytes.size()), bytes.data());
}

void checkIdentity(TestHost& host, CheckTally& t)
{
    t.group("identity");
    const AEffect& record = *host.effect();
    struct Field {
        const char* what;
        intptr_t seen;
        intptr_t expected;
    };
    // All values are widened to intptr_t so that record fields and dispatcher answers fit one
    // table. The editor flag is masked out and may be set or not; the other flags must match
    // exactly.
    const Field fields[] = {
        {"magic", record.magic, 0x56737450},
        {"unique id 'BmOs'", record.uniqueID, 0x426D4F73},
        {"version", record.version, 1},
        {"programs", record.numPrograms, kPrograms},
        {"parameters", record.numParams, ostin::kParameterCount},
        {"inputs", record.numInputs, 0},
        {"outputs", record.numOutputs, kOutputs},
        {"flags but the editor's", record.flags & ~effFlagsHasEditor,
         effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks},
        {"vendor version", host.dispatch(effGetVendorVersion), 1300},
        {"VST version", host.dispatch(effGetVstVersion), 2400},
        {"category synth", host.dispatch(effGetPlugCategory), 2},
        {"MIDI input channels", host.dispatch(effGetNumMidiInputChannels), 1},
        {"MIDI output channels", host.dispatch(effGetNumMidiOutputChannels), 1},
    };
    for (const Field& f : fields)
        t.expect(f.seen == f.expected, f.what, "got " + std::to_string(f.seen) + ", want " + std::to_string(f.expected));
    t.expect(record.processReplacing != nullptr, "processReplacing set");
    // Depends on run having called open() before, since the request is expected when the plug-in
    // is resumed.
    t.expect(host.callCount(audioMasterWantMidi) >= 1, "resume asked the host for MIDI");

    struct Text {
        int32_t opcode;
        std::size_t limit;
        const char* expected;
    };
    const Text texts[] = {{effGetEffectName, kVstMaxEffectNameLen, "Ostin"},
                          {effGetProductString, kVstMaxProductStrLen, "Ostin"},
                          {effGetVendorString, kVstMaxVendorStrLen, "Brightmoor, Inc."}};
    for (const Text& c : texts) {
        // The right text is not enough: it must end within the limit for its opcode and leave the
        // bytes beyond untouched, as a host may offer no more room than that.
        const TextAnswer answer = host.queryText(c.opcode, 0, c.limit);
        t.expect(answer.result == 1 && answer.text == c.expected && answer.terminatedInside && answer.untouchedBeyond,
                 "text of opcode " + std::to_string(c.opcode), '"' + answer.text + '"');
    }
}

void checkCanDo(TestHost& host, CheckTally& t)
{
    t.group("canDo");
    struct Case {
        const char* text;
        intptr_t expected;
    };
    // The near misses show that the text is matched exactly: a plural s, a capital S or a trailing
    // space turns a yes into -1.
    const Case cases[] = {{"receiveVstEvents", 1},    {"receiveVstMidiEvent", 1}, {"sendVstMidiEvent", 1},
                          {"receiveVstTimeInfo", 1},  {"sendVstMidiEvents", -1},  {"SendVstMidiEvent", -1},
                          {"receiveVstTimeInfo ", -1}, {"offline", -1},           {"", -1}};
    for (const Case& c : cases) {
        const intptr_t seen = host.canDo(c.text);
        t.expect(seen == c.expected, std::string("canDo \"") + c.text + '"', "got " + std::to_string(seen));
    }
    t.expect(host.canDo(nullptr) == -1, "canDo of a null text");
}

void checkOutputPins(TestHost& host, CheckTally& t)
{
    t.group("output pins");
    for (int32_t index = 0; index < kOutputs; ++index) {
        VstPinProperties pin;
        // Fills the record with a marker so that fields the plug-in leaves out do not pass as
        // zeros.
        std::memset(&pin, 0x5A, sizeof pin);
        const intptr_t result = host.dispatch(effGetOutputProperties, index, 0, &pin);
        // Outputs 0 and 1 are the mix, and the others go in pairs: outputs 6 and 7 both give (6 -
        // 2) / 2 = (7 - 2) / 2 = 2 and the label "Ostin 2 ", with its trailing space. The last
        // pair is numbered 6.
        const std::string expected =
            index < 2 ? "Ostin Mix" : std::string("Ostin ") + static_cast<char>('0' + (index - 2) / 2) + " ";
        // Looks for the terminator inside the array first, because making a string from an
        // unterminated label would read past its end.
        const void* end = std::memchr(pin.label, '\0', sizeof pin.label);
        const std::string label = end != nullptr ? std::string(pin.label) : std::string("(unterminated)");
        t.expect(result == 1 && label == expected && pin.flags == (kVstPinIsActive | kVstPinIsStereo),
                 "output " + std::to_string(index), '"' + label + "\" flags " + std::to_string(pin.flags));
    }
    // One past the last output and one before the first. The marker must still be in the label, so
    // a refusal may not write there first.
    for (int32_t index : {16, -1}) {
        VstPinProperties pin;
        std::memset(&pin, 0x5A, sizeof pin);
        t.expect(host.dispatch(effGetOutputProperties, index, 0, &pin) == 0 && pin.label[0] == 0x5A,
                 "output " + std::to_string(index) + " refused and left alone");
    }
}

// Every parameter's name, label and display at both ends and the middle fit 8 characters;
// program names fit theirs and the factory bank is there.
void checkTexts(TestHost& host, CheckTally& t)
{
    t.group("parameter and program texts");
    std::set<std::string> names;
    int badTexts = 0;
    for (int32_t index = 0; index < ostin::kParameterCount; ++index) {
        const std::string name = host.parameterName(index);
        names.insert(name);
        if (!t.expect(!name.empty(), parameterLabel(index) + " has a name"))
            ++badTexts;
        // Leaves each parameter at 1.0 in the current program. Later checks on this host must not
        // expect factory values, which is why checkRender loads its own instance.
        for (float value : {0.0f, 0.5f, 1.0f}) {
            host.setParameter(index, value);
            for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
                const TextAnswer answer = host.queryText(opcode, index, kVstParamTextBytes);
                const bool ok = answer.terminatedInside && answer.untouchedBeyond &&
                                answer.text.find("nan") == std::string::npos &&
                                answer.text.find("inf") == std::string::npos;
                // Only failures are recorded one by one, and a single check after the loop stands
                // for the rest. Otherwise nine passes per parameter would swell the total.
                if (!ok) {
                    ++badTexts;
                    t.expect(false, parameterLabel(index) + " opcode " + std::to_string(opcode) + " at " + number(value),
                             '"' + answer.text + '"');
                }
            }
        }
    }
    t.expect(badTexts == 0, "all parameter texts fit their buffers");
    // The set drops repeated names, so two parameters sharing one name make it smaller than the
    // table.
    t.expect(names.size() == static_cast<std::size_t>(ostin::kParameterCount), "parameter names are distinct",
             std::to_string(names.size()) + " distinct");
    struct Known {
        int32_t index;
        const char* name;
    };
    // Fixed names at the start, inside and near the end of the table would expose a shift in the
    // parameter order, which distinct names alone would not.
    for (const Known& k : {Known{0, "V0 Pitch"}, Known{137, "V6FMRecv"}, Known{168, "MastLevl"}})
        t.expect(host.parameterName(k.index) == k.name, parameterLabel(k.index) + " is " + k.name,
                 '"' + host.parameterName(k.index) + '"');
    for (int32_t program = 0; program < kPrograms; ++program) {
        const TextAnswer answer = host.queryText(effGetProgramNameIndexed, program, kVstMaxProgNameLen);
        if (!(answer.result == 1 && !answer.text.empty() && answer.terminatedInside && answer.untouchedBeyond))
            t.expect(false, "name of program " + std::to_string(program), '"' + answer.text + '"');
    }
    // Programs count from 0, so index 43 is the first that does not exist.
    t.expect(host.queryText(effGetProgramNameIndexed, kPrograms, kVstMaxProgNameLen).result == 0,
             "no program past the last");
    struct Factory {
        int32_t program;
        const char* name;
    };
    for (const Factory& f : {Factory{0, "01 - Four On The Floor"}, Factory{41, "42 - Init"}, Factory{42, "43 - Init"}})
        t.expect(host.programNameIndexed(f.program) == f.name, "factory program " + std::to_string(f.program),
                 '"' + host.programNameIndexed(f.program) + '"');
}

void checkParameterValues(TestHost& host, CheckTally& t)
{
    t.group("parameter values");
    struct Plain {
        int32_t index;
        float value;
    };
    // These values are exact in binary floating point, so what comes back can be compared with ==
    // and needs no tolerance.
    for (const Plain& p : {Plain{ostin::kMasterLevel, 0.5f}, Plain{ostin::kMasterLevel, 0.25f},
                           Plain{ostin::kFilterWidth, 0.75f}}) {
        host.setParameter(p.index, p.value);
        t.expect(host.getParameter(p.index) == p.value, parameterLabel(p.index) + " keeps " + number(p.value),
                 number(host.getParameter(p.index)));
    }
    const float inf = std::numeric_limits<float>::infinity();
    // Whatever is sent, the stored value must lie in 0 to 1. A stored NaN fails as well, since
    // comparisons with NaN are false. Negative zero compares equal to 0 and may be kept as it is.
    const float wild[] = {std::nanf(""), inf, -inf, -5.0f, 7.0f, 1.0e30f, -0.0f};
    for (int32_t index : {0, 15, 140, ostin::kMasterLevel, ostin::kSoloChannel, ostin::kTempo, ostin::kClockMode,
                          ostin::kClockRate}) {
        for (float value : wild) {
            host.setParameter(index, value);
            const float stored = host.getParameter(index);
            const std::string display = host.parameterDisplay(index);
            t.expect(stored >= 0.0f && stored <= 1.0f && display.find("nan") == std::string::npos &&
                         display.find("inf") == std::string::npos,
                     parameterLabel(index) + " sent " + number(value), "stored " + number(stored) + " shows \"" +
                                                                           display + '"');
        }
    }
    // Out of the table: ignored, and the reads answer without touching memory past it.
    host.setParameter(ostin::kParameterCount, 0.5f);
    host.setParameter(-1, 0.5f);
    // Reading both neighbours of the table after the writes must give 0 and not the 0.5 that was
    // sent.
    t.expect(host.getParameter(ostin::kParameterCount) == 0.0f && host.getParameter(-1) == 0.0f,
             "parameters outside the table read 0");
}

void checkChunks(TestHost& host, CheckTally& t)
{
    t.group("chunks");
    // The program number travels in the value argument, with index unused at 0. Both chunks below
    // are taken with program 6 selected.
    host.dispatch(effSetProgram, 0, 6);
    const std::vector<uint8_t> program = host.chunk(true);
    const std::vector<uint8_t> bank = host.chunk(false);
    t.expect(program.size() == static_cast<std::size_t>(kProgramBytes), "program chunk size",
             std::to_string(program.size()));
    t.expect(bank.size() == static_cast<std::size_t>(kBankBytes), "bank chunk size", std::to_string(bank.size()));
    // The steps below send these chunks back, which has no meaning when there is nothing in them.
    if (program.empty() || bank.empty())
        return;

    const float level = host.getParameter(ostin::kMasterLevel);
    const std::string name = host.programName();
    // Picks a value on the far side of the middle so that the edit is a real change: a level of
    // 0.3 becomes 0.9, and 0.7 becomes 0.1.
    host.setParameter(ostin::kMasterLevel, level < 0.5f ? 0.9f : 0.1f);
    host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("scratch"));
    // Shows that the edit reached the chunk. Without this a restore that did nothing could pass
    // the checks below.
    t.expect(host.chunk(true) != program, "an edit changes the program chunk");
    t.expect(restore(host, program, true) == 1, "program chunk accepted");
    t.expect(host.getParameter(ostin::kMasterLevel) == level && host.programName() == name,
             "program chunk restores value and name", number(host.getParameter(ostin::kMasterLevel)) + " \"" +
                                                          host.programName() + '"');
    t.expect(host.chunk(true) == program, "program chunk round trip is byte for byte");

    // Edits the first, a middle and the last program, so a restore that rewrites only the current
    // one would not bring the bank back.
    for (int32_t p : {0, 17, 42}) {
        host.dispatch(effSetProgram, 0, p);
        host.setParameter(ostin::kFilterWidth, 0.123f);
    }
    // The bank was taken with program 6 current and is restored with program 17 current, so the
    // round trip must not depend on the selection.
    host.dispatch(effSetProgram, 0, 17);
    t.expect(restore(host, bank, false) == 1, "bank chunk accepted");
    t.expect(host.chunk(false) == bank, "bank chunk round trip is byte for byte");

    struct Wrong {
        bool program;
        intptr_t size;
    };
    // One byte longer than a bank, so even the largest size announced below, 35949, stays inside
    // this buffer.
    std::vector<uint8_t> blank(kBankBytes + 1, 0);
    for (const Wrong& w : {Wrong{true, kProgramBytes - 1}, Wrong{true, kBankBytes}, Wrong{false, kBankBytes + 1},
                           Wrong{false, kProgramBytes}, Wrong{false, -1}}) {
        // The bank is read again after each refusal, so a chunk that is turned down only after
        // part of it was stored also fails. The size -1 checks that a negative length is not taken
        // for a huge one.
        t.expect(host.dispatch(effSetChunk, w.program ? 1 : 0, w.size, blank.data()) == 0 &&
                     host.chunk(false) == bank,
                 std::string(w.program ? "program" : "bank") + " chunk of " + std::to_string(w.size) +
                     " bytes refused");
    }
    t.expect(host.dispatch(effSetChunk, 1, kProgramBytes, nullptr) == 0, "null chunk refused");
}

// A factory program in a fresh instance, the earlier checks having edited the first one's,
// played by a host transport at 120 bpm: sound, finite samples, MIDI notes.
void checkRender(const std::string& path, CheckTally& t)
{
    t.group("render");
    constexpr int32_t kBlock = 512;
    // Four seconds, 4 * 44100 = 176400 frames.
    constexpr int32_t kFrames = static_cast<int32_t>(4 * kSampleRate);
    // At 120 bpm a beat lasts 44100 * 60 / 120 = 22050 samples, and an eighth of it is 2756.25.
    // The fraction means that grid points often fall between samples.
    constexpr double kThirtySecond = kSampleRate * 60.0 / 120.0 / 8.0;
    TestHost host;
    if (!t.expect(host.load(path), "a fresh instance loads", host.error()))
        return;
    host.open();
    host.dispatch(effSetProgram, 0, 0);
    SimulatedTransport transport(kSampleRate, 120.0);
    transport.play(0.0);
    // Drops what was recorded while opening and selecting the program, so the counts below belong
    // to the render. Event positions are absolute, so the start is kept in origin to subtract.
    host.clearRecords();
    const int64_t origin = host.blockStart();

    int64_t unfinite = 0;
    float mixPeak = 0.0f;
    for (int32_t done = 0; done < kFrames;) {
        // A block ends early where the transport is about to change, so one time record holds for
        // the whole block. Without such a change there are 344 blocks of 512 and a last one of
        // 272. The loop relies on getting at least one frame each time.
        const int32_t frames = transport.framesUntilNextChange(std::min(kBlock, kFrames - done));
        // The time must be set before process, since the plug-in asks for it while rendering. The
        // transport moves on only afterwards, so the plug-in sees the position of the block's
        // first frame.
        host.setTimeInfo(transport.timeInfo());
        host.process(frames);
        for (int32_t c = 0; c < host.outputCount(); ++c) {
            const float* samples = host.output(c);
            for (int32_t i = 0; i < frames; ++i) {
                // All outputs are tested for finite samples, but only the mix pair, 0 and 1,
                // counts towards the peak.
                if (!std::isfinite(samples[i]))
                    ++unfinite;
                else if (c < 2)
                    mixPeak = std::max(mixPeak, std::fabs(samples[i]));
            }
        }
        transport.advance(frames);
        done += frames;
    }
    t.expect(host.outputCount() == kOutputs, "renders all sixteen outputs");
    t.expect(unfinite == 0, "every output sample written and finite", std::to_string(unfinite) + " were not");
    t.expect(mixPeak > 0.05f && mixPeak < 2.0f, "mix is audible and not overloaded", "peak " + number(mixPeak));
    t.expect(host.callCount(audioMasterGetTime) > 0 && (host.lastTimeRequestFlags() & kVstPpqPosValid) != 0,
             "asked the host for its musical position", "flags " + std::to_string(host.lastTimeRequestFlags()));

    int noteOns = 0;
    int misplaced = 0;
    for (const RecordedMidiEvent& e : host.midiOut()) {
        // The upper four bits give the message type, so note-ons of any channel count. A note-on
        // with velocity 0 means note-off in MIDI and is left out.
        if ((e.bytes[0] & 0xF0) != 0x90 || e.bytes[2] == 0)
            continue;
        ++noteOns;
        const int64_t at = e.samplePosition - origin;
        // The clock ticks on 32nd notes of the host's position, so a time record read at the
        // wrong offsets shows as notes off that grid.
        const double offGrid = std::fmod(static_cast<double>(at), kThirtySecond);
        // A note may fall just before or just after a grid point. The second one lies at 5512.5; a
        // note at 5512 leaves a remainder of 2755.75, which is above 2754.25 and so counts as on
        // the grid.
        const bool onGrid = offGrid <= 2.0 || offGrid >= kThirtySecond - 2.0;
        if (at < 0 || at >= kFrames || e.deltaFrames < 0 || e.deltaFrames >= kBlock || !onGrid)
            ++misplaced;
    }
    std::printf("   %d note-ons in %g s at 120 bpm, mix peak %.3f\n", noteOns, kFrames / kSampleRate, mixPeak);
    // With no notes at all the next check would pass, so their presence is tested first.
    t.expect(noteOns > 0, "the sequencer sent MIDI notes", std::to_string(noteOns) + " note-ons");
    t.expect(misplaced == 0, "notes lie inside their blocks, on the beat grid", std::to_string(misplaced) + " did not");
}

void checkSecondInstance(const std::string& path, TestHost& first, CheckTally& t)
{
    t.group("instances");
    TestHost second;
    if (!t.expect(second.load(path), "a second instance loads", second.error()))
        return;
    second.open();
    t.expect(second.effect() != first.effect(), "instances are distinct records");
    // Different values go into the same parameter before either is read, so storage shared between
    // the instances would show as 0.75 in the first.
    first.setParameter(ostin::kMasterLevel, 0.25f);
    second.setParameter(ostin::kMasterLevel, 0.75f);
    t.expect(first.getParameter(ostin::kMasterLevel) == 0.25f && second.getParameter(ostin::kMasterLevel) == 0.75f,
             "instances keep their own values");
    // The first instance is read again after this, as closing the second must not tear down
    // anything the two have in common.
    second.close();
    t.expect(first.getParameter(ostin::kMasterLevel) == 0.25f, "closing one leaves the other working");
}

void run(const std::string& path, CheckTally& t)
{
    t.group("load");
    {
        // The block ends this host's life before the real load, so its refused attempt leaves
        // nothing behind for the next one.
        TestHost refused;
        // Has to be set before load, because the plug-in asks for the version in its entry point.
        // Exactly one call is allowed: after the answer 0 it must give up without asking for more.
        refused.answers().version = 0;
        t.expect(!refused.load(path) && refused.totalCallCount() == 1, "a host answering version 0 gets nothing");
    }
    TestHost host;
    if (!t.expect(host.load(path), "VSTPluginMain of " + path, host.error()))
        return;
    // The identity check needs the opened state. The edits made by the checks after it stay in
    // this host.
    host.open();
    checkIdentity(host, t);
    checkCanDo(host, t);
    checkOutputPins(host, t);
    checkTexts(host, t);
    checkParameterValues(host, t);
    checkChunks(host, t);
    // The render and the second instance run while this host is still open, so they also show that
    // several instances can live in one process.
    checkRender(path, t);
    checkSecondInstance(path, host, t);
    t.group("close");
    // Closed explicitly and not left to the destructor, so that the effect pointer can still be
    // checked afterwards.
    host.close();
    t.expect(host.effect() == nullptr, "closed and unloaded");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s path/to/Ostin.dll\n", argc > 0 ? argv[0] : "OstinDllSmoke");
        // Wrong usage exits with 2, apart from the 0 and 1 that finish() returns for a run that
        // took place.
        return 2;
    }
    CheckTally tally;
    try {
        run(argv[1], tally);
    } catch (const std::exception& e) {
        // Ends the run as a failed check with the exception's text, so the totals are still
        // printed.
        tally.expect(false, "no exception", e.what());
    }
    return tally.finish();
}
