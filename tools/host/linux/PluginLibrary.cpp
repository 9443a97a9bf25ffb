// PluginLibrary on Linux: dlopen and dlsym.
#include "tools/host/PluginLibrary.h"

#include <dlfcn.h>

// Opens a plug-in binary and looks up its VSTPluginMain, leaving handle and entry both set on
// success and both null after a failure or unload.
PluginLibrary::~PluginLibrary() { unload(); }

bool PluginLibrary::load(const std::string& path)
{
    unload();
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = reason != nullptr ? reason : "cannot load " + path;
        return false;
    }
    entry_ = reinterpret_cast<VstPluginMainProc>(dlsym(handle_, "VSTPluginMain"));
    if (entry_ == nullptr) {
        error_ = "no VSTPluginMain in " + path;
        unload();
        return false;
    }
    error_.clear();
    return true;
}

void PluginLibrary::unload()
{
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
    entry_ = nullptr;
}
