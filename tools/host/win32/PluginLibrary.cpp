// PluginLibrary on Windows: LoadLibrary, GetProcAddress and FreeLibrary.
#include "tools/host/PluginLibrary.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The system's text for an error code, without its trailing line break.
std::string systemMessage(DWORD code)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        0, text, sizeof(text), nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

PluginLibrary::~PluginLibrary() { unload(); }

bool PluginLibrary::load(const std::string& path)
{
    unload();
    // No error dialog for a missing or broken DLL: a test host runs unattended.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path.c_str());
    const DWORD loadError = GetLastError();
    SetErrorMode(previousMode);
    if (module == nullptr) {
        error_ = "cannot load " + path + ": " + systemMessage(loadError);
        return false;
    }
    handle_ = module;
    // GetProcAddress hands back a generic FARPROC; the entry's real type is VstPluginMainProc.
    FARPROC found = GetProcAddress(module, "VSTPluginMain");
    if (found == nullptr) {
        error_ = "no VSTPluginMain in " + path;
        unload();
        return false;
    }
    entry_ = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(found));
    error_.clear();
    return true;
}

void PluginLibrary::unload()
{
    if (handle_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    entry_ = nullptr;
}
