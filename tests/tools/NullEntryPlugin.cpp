// A plug-in binary whose entry point refuses every host, for the renderer's error path.
#include "platform/vst/VstAbi.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback)
{
    return nullptr;
}
