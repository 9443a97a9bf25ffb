// The library's one exported symbol: the host's entry into Ostin.
#include <new>

#include "core/Ostin.h"
#include "platform/vst/VstExport.h"

extern "C" VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    try {
        // A host that does not answer the version query is no host.
        if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        Ostin* effect = new (std::nothrow) Ostin(audioMaster);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}
