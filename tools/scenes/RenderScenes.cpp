// Renders written to a scene file: every program on the simulated transport, and a few scenes
// that reach what those do not (own clock, MIDI keys, a loop, other rates and block sizes).
#include "tools/scenes/RenderScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"
#include "tools/scenes/ScenePlugin.h"
#include "tools/scenes/SceneWriter.h"

namespace {

std::string programScene(int32_t program)
{
    char name[32];
    std::snprintf(name, sizeof name, "program %02d", static_cast<int>(program));
    return name;
}

// Twice (on MIDI channels 1 and 2) the seven voice keys in turn at rising velocities, each with
// its note-off, then a key that no voice answers; in time order.
std::vector<SceneNote> keyNotes()
{
    const uint8_t keys[] = {60, 62, 64, 65, 67, 69, 71};
    std::vector<SceneNote> notes;
    for (int round = 0; round < 2; ++round) {
        for (int v = 0; v < 7; ++v) {
            const double at = round * 1.0 + v * 0.125;
            notes.push_back({at, static_cast<uint8_t>(0x90 | round), keys[v], static_cast<uint8_t>(30 + 14 * v + round)});
            notes.push_back({at + 0.06, 0x80, keys[v], 0});
        }
        notes.push_back({round + 0.9, 0x90, 61, 127});
    }
    return notes;
}

}  // namespace

std::vector<RenderScene> RenderScenes::all(int32_t programs)
{
    std::vector<RenderScene> scenes;
    for (int32_t p = 0; p < programs; ++p) {
        RenderScene scene;
        scene.name = programScene(p);
        scene.program = p;
        scenes.push_back(scene);
    }
    // name, program, rate, block, tempo, signature, transport plays, own clock, bars, loop to bar
    const RenderScene others[] = {
        {"own clock", 12, 44100.0, 333, 120.0, {4, 4}, true, true, 3.0, 0, {}},
        {"keys", 41, 44100.0, 100, 120.0, {4, 4}, false, false, 2.0, 0, keyNotes()},
        {"loop at 97 bpm", 20, 44100.0, 256, 97.0, {4, 4}, true, false, 3.0, 2, {}},
        {"96 kHz", 3, 96000.0, 1024, 120.0, {4, 4}, true, false, 2.0, 0, {}},
        {"48 kHz in 7/8", 30, 48000.0, 64, 140.0, {7, 8}, true, false, 4.0, 0, {}},
    };
    for (RenderScene scene : others) {
        scene.program = programs > 0 ? scene.program % programs : 0;
        scenes.push_back(scene);
    }
    return scenes;
}

bool RenderScenes::run(const std::vector<RenderScene>& scenes)
{
    for (const RenderScene& scene : scenes)
        if (!render(scene))
            return false;
    return true;
}

void RenderScenes::configure(TestHost& host, const RenderScene& scene) const
{
    host.dispatch(effSetProgram, 0, scene.program);
    // Clock mode: 0 follows the host's transport, the top value runs the plug-in's own clock.
    host.setParameter(ostin::kClockMode, scene.ownClock ? 1.0f : 0.0f);
    if (scene.ownClock)
        host.setParameter(ostin::kPlayStop, 1.0f);
}

bool RenderScenes::render(const RenderScene& scene)
{
    TestHost host;
    if (!plugin_.open(host, scene.sampleRate, scene.blockSize))
        return false;
    configure(host, scene);
    host.clearRecords();
    const std::vector<std::vector<float>> outputs = play(host, scene);
    const std::string prefix = "render/" + scene.name;
    writeMidi(host, prefix);
    for (std::size_t c = 0; c < outputs.size(); ++c)
        out_.samples(prefix + "/output " + std::to_string(c), outputs[c].data(), outputs[c].size());
    return true;
}

// Blocks of the scene's size, split where the transport loops, with its notes at their samples.
std::vector<std::vector<float>> RenderScenes::play(TestHost& host, const RenderScene& scene)
{
    SimulatedTransport transport(scene.sampleRate, scene.tempo, scene.signature);
    if (scene.loopToBar > 0)
        transport.setLoop(0.0, transport.barToQuarter(scene.loopToBar - 1));
    if (scene.transportPlays)
        transport.play(0.0);
    const double quarters = scene.bars * scene.signature.quartersPerBar();
    const int64_t total = std::llround(quarters * 60.0 / scene.tempo * scene.sampleRate);
    const int32_t channels = std::clamp(host.effect()->numOutputs, 0, TestHost::kMaxChannels);
    std::vector<std::vector<float>> outputs(static_cast<std::size_t>(channels));
    std::size_t nextNote = 0;
    for (int64_t done = 0; done < total;) {
        const int64_t left = total - done;
        const int32_t frames = transport.framesUntilNextChange(
            left < scene.blockSize ? static_cast<int32_t>(left) : scene.blockSize);
        for (; nextNote < scene.notes.size(); ++nextNote) {
            const SceneNote& note = scene.notes[nextNote];
            const int64_t at = std::llround(note.second * scene.sampleRate);
            if (at >= done + frames)
                break;
            host.queueMidi(static_cast<int32_t>(at - done), note.status, note.key, note.velocity);
        }
        host.setTimeInfo(transport.timeInfo());
        host.process(frames);
        for (std::size_t c = 0; c < outputs.size(); ++c) {
            const float* out = host.output(static_cast<int32_t>(c));
            outputs[c].insert(outputs[c].end(), out, out + frames);
        }
        transport.advance(frames);
        done += frames;
    }
    return outputs;
}

// One line per event the plug-in sent: sample position, offset in its block, bytes, length.
void RenderScenes::writeMidi(TestHost& host, const std::string& prefix)
{
    std::string text;
    for (const RecordedMidiEvent& e : host.midiOut()) {
        char line[96];
        std::snprintf(line, sizeof line, "%lld %ld %02x %02x %02x %02x %ld\n", static_cast<long long>(e.samplePosition),
                      static_cast<long>(e.deltaFrames), e.bytes[0], e.bytes[1], e.bytes[2], e.bytes[3],
                      static_cast<long>(e.noteLength));
        text += line;
    }
    out_.text(prefix + "/midi", text);
}
