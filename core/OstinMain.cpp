// The library's one exported symbol: the host's entry into Ostin, and the one place that
// assembles the effect with its editor.
#include <memory>
#include <new>

#include "core/Ostin.h"
#include "editor/OstinEditor.h"
#include "platform/vst/VstExport.h"

extern "C" VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    try {
        // A host that does not answer the version query is no host.
        if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        std::unique_ptr<Ostin> effect(new (std::nothrow) Ostin(audioMaster));
        if (effect == nullptr)
            return nullptr;
        effect->setEditor(new OstinEditor(effect.get()));
        return effect.release()->getAeffect();
    } catch (...) {
        return nullptr;
    }
}
