// GDI+ kept started while anything of ours uses it: the first user starts it, the last shuts it down.
#pragma once

#include <cstdint>

class GdiplusSession {
public:
    // Editor thread, never from DllMain. ok() tells whether GDI+ runs.
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool ok() const { return started; }

    // How many sessions are open in the process (tests and leak checks).
    static int32_t openCount();
    // DllMain, on unload: from now on the last session leaves GDI+ running instead of shutting
    // it down under the loader lock.
    static void markUnloading();

private:
    bool started;
};
