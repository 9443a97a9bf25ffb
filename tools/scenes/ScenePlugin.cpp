// Opening fresh instances of the plug-in under test, and the host-side helpers every scene uses.
#include "tools/scenes/ScenePlugin.h"

#include <cstdio>
#include <cstring>

#include "tools/host/TestHost.h"

bool ScenePlugin::open(TestHost& host, double sampleRate, int32_t blockSize)
{
    host.answers().sampleRate = sampleRate;
    host.answers().blockSize = blockSize;
    if (!host.load(path_)) {
        error_ = path_ + ": " + host.error();
        return false;
    }
    host.open();
    return true;
}

std::string ScenePlugin::bits(float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    char text[12];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(word));
    return text;
}
