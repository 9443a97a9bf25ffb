// DllMain, the module handle and the module's window classes. DllMain only records and
// releases: GDI+ is never started or shut down from it.
#include "platform/gui/win32/Win32Module.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/gui/gdiplus/GdiplusSession.h"
#include "platform/gui/win32/WindowsApi.h"
#include "platform/os/ResourceLoader.h"

namespace {

// Set by DllMain in a DLL, otherwise by the first handle() call that finds the module.
std::atomic<HMODULE> ownModule{nullptr};

struct Registry {
    std::mutex mutex;
    std::vector<std::string> classes;
    std::vector<HWND> windows;
    // Zero means not taken yet; windowClass() fills it once under the mutex.
    LARGE_INTEGER stamp{};
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

}  // namespace

void* Win32Module::handle()
{
    HMODULE module = ownModule.load();
    if (module != nullptr)
        return module;
    // An executable linking the toolkit has no DllMain of ours: ask where this code is.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&Win32Module::handle), &module) == 0)
        return nullptr;
    // The lookup left the module's reference count alone, so caching the handle does not keep the
    // DLL loaded. Threads racing here store the same value.
    ownModule.store(module);
    return module;
}

std::string Win32Module::windowClass(const char* role, void* windowProcedure)
{
    auto* module = static_cast<HMODULE>(handle());
    if (role == nullptr || windowProcedure == nullptr || module == nullptr)
        return {};
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.stamp.QuadPart == 0)
        QueryPerformanceCounter(&r.stamp);
    char name[96];
    // Module and stamp stay fixed for this load, so a role always gives the same name. The buffer
    // holds 95 characters and longer text is cut, so roles must be short enough for the stamp to
    // fit.
    std::snprintf(name, sizeof name, "Ostin %s %p.%llx", role, static_cast<void*>(module),
                  static_cast<unsigned long long>(r.stamp.QuadPart));
    // A role already registered keeps its first window procedure; the one passed now is ignored.
    if (std::find(r.classes.begin(), r.classes.end(), name) != r.classes.end())
        return name;

    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = reinterpret_cast<WNDPROC>(windowProcedure);
    description.hInstance = module;
    description.hCursor = LoadCursor(nullptr, IDC_ARROW);
    description.lpszClassName = name;
    if (RegisterClassExA(&description) == 0)
        return {};
    // Recorded only after success, so a failed role is tried again on the next call and unload()
    // sees only classes that were registered.
    r.classes.emplace_back(name);
    return name;
}

void Win32Module::adoptWindow(void* window)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.windows.push_back(static_cast<HWND>(window));
}

void Win32Module::releaseWindow(void* window)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.windows.erase(std::remove(r.windows.begin(), r.windows.end(), static_cast<HWND>(window)), r.windows.end());
}

void Win32Module::unload(bool processTerminating)
{
    // Comes before the early return so that sessions closed later skip the GDI+ shutdown in both
    // cases.
    GdiplusSession::markUnloading();
    if (processTerminating)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (HWND window : r.windows) {
        // The frame's window procedure takes a null user pointer as having no frame, so it is
        // cleared before the procedure itself is replaced.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    }
    auto* module = static_cast<HMODULE>(handle());
    // UnregisterClassA fails for a class that still has a window, and that class stays behind; the
    // stamp keeps its name apart from those of a later load.
    for (const std::string& name : r.classes)
        UnregisterClassA(name.c_str(), module);
    r.classes.clear();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ownModule.store(instance);
        ResourceLoader::setModuleHandle(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        // reserved is non-null when the whole process ends: nothing is left to protect then.
        Win32Module::unload(reserved != nullptr);
    }
    // Returning FALSE on attach would make loading the DLL fail.
    return TRUE;
}
