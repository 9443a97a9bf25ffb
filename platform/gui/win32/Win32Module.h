// The module our code lives in (the plug-in DLL, or a test executable): its handle, the window
// classes registered for it, and the windows to disarm if it unloads while they are open.
#pragma once

#include <string>

class Win32Module {
public:
    // The HMODULE holding this code.
    static void* handle();
    // Editor thread: the name of this module's window class for role, registered on first
    // use with windowProcedure (a WNDPROC); empty when registration failed. The name holds the
    // module handle and a stamp of this load, so no other copy or load of the DLL shares it.
    static std::string windowClass(const char* role, void* windowProcedure);
    // A window of ours (HWND) is open / has gone.
    static void adoptWindow(void* window);
    static void releaseWindow(void* window);

    // DllMain on unload: windows still open get the system's default procedure (our code is
    // about to go), and the classes are unregistered where no window holds them.
    static void unload(bool processTerminating);
};
