// The plug-in's state as a host sees it, written to a scene file: identity, every program's
// name, parameter texts and chunk, the bank chunk, a sweep of every parameter, a restored bank.
#include "tools/scenes/StateScenes.h"

#include <cstdio>
#include <vector>

#include "tools/host/TestHost.h"
#include "tools/scenes/ScenePlugin.h"
#include "tools/scenes/SceneWriter.h"

namespace {

// Normalized values for the sweep: both ends, steps of the curves, and values that print with
// many digits.
constexpr float kSweepValues[] = {0.0f,  0.001f, 0.01f,   0.05f, 0.1f, 0.2f,  0.25f,  1.0f / 3.0f,
                                  0.45f, 0.5f,   0.5001f, 0.6f,  0.7071f, 0.75f, 0.9f, 0.99f, 0.999f, 1.0f};

const char* const kCanDoTexts[] = {"receiveVstEvents",   "receiveVstMidiEvent", "sendVstMidiEvent",
                                   "receiveVstTimeInfo", "sendVstEvents",       "offline", ""};

std::string numbered(const char* what, int32_t index, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %0*d", what, digits, static_cast<int>(index));
    return text;
}

std::string wholeText(TestHost& host, int32_t opcode, int32_t index)
{
    return host.queryText(opcode, index, TestHost::kTextBufferBytes).text;
}

std::string line(const std::string& name, intptr_t value)
{
    return name + " " + std::to_string(static_cast<long long>(value)) + "\n";
}

}  // namespace

bool StateScenes::run()
{
    TestHost host;
    if (!plugin_.open(host))
        return false;
    identity(host);
    pins(host);
    programs(host);
    host.close();

    TestHost swept;
    if (!plugin_.open(swept))
        return false;
    sweep(swept);
    return restore(swept);
}

// Whether a build has its editor yet is no matter of this comparison: the smoke test checks it.
void StateScenes::identity(TestHost& host)
{
    const AEffect& e = *host.effect();
    std::string text = "name " + host.effectName() + "\nvendor " + host.vendorString() + "\nproduct " +
                       host.productString() + "\n";
    text += line("magic", e.magic) + line("unique id", e.uniqueID) + line("version", e.version) +
            line("programs", e.numPrograms) + line("parameters", e.numParams) + line("inputs", e.numInputs) +
            line("outputs", e.numOutputs) + line("flags but the editor's", e.flags & ~effFlagsHasEditor) + line("initial delay", e.initialDelay);
    text += line("vendor version", host.dispatch(effGetVendorVersion)) +
            line("VST version", host.dispatch(effGetVstVersion)) +
            line("category", host.dispatch(effGetPlugCategory)) +
            line("tail size", host.dispatch(effGetTailSize)) +
            line("MIDI inputs", host.dispatch(effGetNumMidiInputChannels)) +
            line("MIDI outputs", host.dispatch(effGetNumMidiOutputChannels));
    for (const char* canDo : kCanDoTexts)
        text += line(std::string("can do \"") + canDo + "\"", host.canDo(canDo));
    for (int32_t i = 0; i < e.numParams; ++i)
        text += line(numbered("automatable", i, 3), host.dispatch(effCanBeAutomated, i));
    out_.text("identity", text);
}

void StateScenes::pins(TestHost& host)
{
    std::string text;
    for (int32_t i = 0; i < host.effect()->numOutputs; ++i) {
        VstPinProperties pin{};
        const intptr_t answered = host.dispatch(effGetOutputProperties, i, 0, &pin);
        pin.label[sizeof pin.label - 1] = '\0';
        pin.shortLabel[sizeof pin.shortLabel - 1] = '\0';
        text += numbered("output", i, 2) + " " + std::to_string(static_cast<long long>(answered)) + " \"" +
                pin.label + "\" \"" + pin.shortLabel + "\" flags " + std::to_string(pin.flags) + "\n";
    }
    out_.text("output pins", text);
}

// Each program selected in turn: its names, its parameters as the host shows them, its chunk.
void StateScenes::programs(TestHost& host)
{
    const int32_t count = host.effect()->numPrograms;
    std::string names;
    for (int32_t p = 0; p < count; ++p)
        names += numbered("program", p, 2) + " \"" + host.programNameIndexed(p) + "\"\n";
    out_.text("program names", names);
    for (int32_t p = 0; p < count; ++p) {
        host.dispatch(effSetProgram, 0, p);
        const std::string prefix = numbered("program", p, 2);
        out_.text(prefix + "/name", wholeText(host, effGetProgramName, 0) + "\n" +
                                        std::to_string(static_cast<long long>(host.dispatch(effGetProgram))));
        parameterTexts(host, prefix);
        const std::vector<uint8_t> chunk = host.chunk(true);
        out_.bytes(prefix + "/program chunk", chunk.data(), chunk.size());
    }
    const std::vector<uint8_t> bank = host.chunk(false);
    out_.bytes("bank chunk", bank.data(), bank.size());
}

// Name, label, display and value of every parameter, one record each.
void StateScenes::parameterTexts(TestHost& host, const std::string& prefix)
{
    for (int32_t i = 0; i < host.effect()->numParams; ++i) {
        out_.text(prefix + "/" + numbered("parameter", i, 3),
                  wholeText(host, effGetParamName, i) + "\n" + wholeText(host, effGetParamLabel, i) + "\n" +
                      wholeText(host, effGetParamDisplay, i) + "\n" + ScenePlugin::bits(host.getParameter(i)));
    }
}

// Every parameter through the sweep's values, as texts and values read back, then the program
// the last values left.
void StateScenes::sweep(TestHost& host)
{
    for (int32_t i = 0; i < host.effect()->numParams; ++i) {
        std::string text;
        for (float value : kSweepValues) {
            host.setParameter(i, value);
            text += ScenePlugin::bits(value) + " \"" + wholeText(host, effGetParamDisplay, i) + "\" \"" +
                    wholeText(host, effGetParamLabel, i) + "\" " + ScenePlugin::bits(host.getParameter(i)) + "\n";
        }
        out_.text("sweep/" + numbered("parameter", i, 3), text);
    }
    const std::vector<uint8_t> chunk = host.chunk(true);
    out_.bytes("sweep/program chunk", chunk.data(), chunk.size());
}

// The swept instance's bank restored into a fresh instance, which must show it.
bool StateScenes::restore(TestHost& from)
{
    std::vector<uint8_t> bank = from.chunk(false);
    from.close();
    TestHost host;
    if (!plugin_.open(host))
        return false;
    const intptr_t taken = host.dispatch(effSetChunk, 0, static_cast<intptr_t>(bank.size()), bank.data());
    out_.text("restored/answer", std::to_string(static_cast<long long>(taken)));
    host.dispatch(effSetProgram, 0, 0);
    parameterTexts(host, "restored");
    const std::vector<uint8_t> chunk = host.chunk(false);
    out_.bytes("restored/bank chunk", chunk.data(), chunk.size());
    return true;
}
