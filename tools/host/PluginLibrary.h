// A plug-in binary loaded by path, with its VST entry point looked up.
#pragma once

#include <string>

#include "platform/vst/VstAbi.h"

// One implementation per operating system (linux/ uses dlopen).
class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the binary and finds VSTPluginMain; false with error() set otherwise.
    bool load(const std::string& path);
    void unload();

    VstPluginMainProc entry() const { return entry_; }
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    VstPluginMainProc entry_ = nullptr;
    std::string error_;
};
