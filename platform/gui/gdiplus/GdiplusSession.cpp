// Reference-counted GdiplusStartup and GdiplusShutdown for every GDI+ object of ours.
#include "platform/gui/gdiplus/GdiplusSession.h"

#include <atomic>
#include <mutex>

#include "platform/gui/gdiplus/GdiplusApi.h"

namespace {

struct SessionState {
    std::mutex mutex;
    int32_t users = 0;
    ULONG_PTR token = 0;
};

// Built on first use, so a session opened during static initialisation still finds a ready mutex
// and count.
SessionState& state()
{
    static SessionState shared;
    return shared;
}

std::atomic<bool> unloading{false};

}  // namespace

GdiplusSession::GdiplusSession() : started(false)
{
    SessionState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the step from 0 to 1 users starts GDI+. On failure the count stays 0 and started stays
    // false, so this session's destructor does nothing and the next session tries again.
    if (s.users == 0) {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
            return;
        s.token = token;
    }
    ++s.users;
    started = true;
}

GdiplusSession::~GdiplusSession()
{
    if (!started)
        return;
    SessionState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The decrement comes first in the test, so the count stays right even while unloading.
    if (--s.users == 0 && !unloading.load()) {
        Gdiplus::GdiplusShutdown(s.token);
        s.token = 0;
    }
}

int32_t GdiplusSession::openCount()
{
    SessionState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.users;
}

void GdiplusSession::markUnloading() { unloading.store(true); }
