// Renders written to a scene file: every program on the simulated transport, and a few scenes
// that reach what those do not (own clock, MIDI keys, a loop, other rates and block sizes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/SimulatedTransport.h"

class SceneWriter;
class ScenePlugin;
class TestHost;

struct SceneNote {
    double second = 0.0;
    uint8_t status = 0x90;
    uint8_t key = 60;
    uint8_t velocity = 100;
};

struct RenderScene {
    std::string name;
    int32_t program = 0;
    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    double tempo = 120.0;
    TimeSignature signature;
    bool transportPlays = true;  // false: the host's transport stands still
    bool ownClock = false;       // the plug-in's own clock instead of the host's
    double bars = 2.0;           // length in bars of the signature at the tempo
    int loopToBar = 0;           // non-zero: the transport loops from bar 1 to this bar
    std::vector<SceneNote> notes;
};

class RenderScenes {
public:
    RenderScenes(ScenePlugin& plugin, SceneWriter& out) : plugin_(plugin), out_(out) {}

    // The scenes this tool renders, for a plug-in with this many programs.
    static std::vector<RenderScene> all(int32_t programs);
    // Renders each scene in a fresh instance; false when the plug-in does not load.
    bool run(const std::vector<RenderScene>& scenes);

private:
    bool render(const RenderScene& scene);
    void configure(TestHost& host, const RenderScene& scene) const;
    std::vector<std::vector<float>> play(TestHost& host, const RenderScene& scene);
    void writeMidi(TestHost& host, const std::string& prefix);

    ScenePlugin& plugin_;
    SceneWriter& out_;
};
