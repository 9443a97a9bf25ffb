// Resources on Windows: the DLL's own resource section, found through its module handle.
#include "platform/os/ResourceLoader.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

namespace {

std::atomic<HMODULE> ownModule{nullptr};

// The module that holds this code: right even when DllMain never handed its handle over.
HMODULE moduleOfThisCode()
{
    HMODULE module = ownModule.load();
    if (module != nullptr)
        return module;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&moduleOfThisCode), &module) == 0)
        return nullptr;
    ownModule.store(module);
    return module;
}

}  // namespace

ResourceData ResourceLoader::find(int32_t id, const char* type)
{
    if (type == nullptr || id < 0 || id > 0xffff)
        return {};
    HMODULE module = moduleOfThisCode();
    if (module == nullptr)
        return {};
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (info == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(module, info);
    const DWORD size = SizeofResource(module, info);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr || size == 0)
        return {};
    return {static_cast<const uint8_t*>(bytes), static_cast<size_t>(size)};
}

void ResourceLoader::setModuleHandle(void* module) { ownModule.store(static_cast<HMODULE>(module)); }
