// ostin-scenes: loads a plug-in binary through its entry point, plays a fixed set of host scenes
// on it and writes everything the host saw to one scene file, for comparing two builds.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/scenes/RenderScenes.h"
#include "tools/scenes/ScenePlugin.h"
#include "tools/scenes/SceneWriter.h"
#include "tools/scenes/StateScenes.h"
#include "tools/host/TestHost.h"

namespace {

int32_t programCount(ScenePlugin& plugin)
{
    TestHost host;
    return plugin.open(host) ? host.effect()->numPrograms : -1;
}

int dump(const std::string& pluginPath, const std::string& scenePath)
{
    ScenePlugin plugin(pluginPath);
    SceneWriter out;
    const int32_t programs = programCount(plugin);
    if (programs < 0 || !out.open(scenePath)) {
        std::fprintf(stderr, "ostin-scenes: %s\n", programs < 0 ? plugin.error().c_str() : out.error().c_str());
        return 1;
    }
    const bool played = StateScenes(plugin, out).run() && RenderScenes(plugin, out).run(RenderScenes::all(programs));
    const bool written = out.close();
    if (!played || !written) {
        std::fprintf(stderr, "ostin-scenes: %s\n", !played ? plugin.error().c_str() : out.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ostin-scenes PLUGIN SCENE-FILE\n");
        return 2;
    }
    try {
        return dump(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostin-scenes: %s\n", e.what());
        return 1;
    }
}
