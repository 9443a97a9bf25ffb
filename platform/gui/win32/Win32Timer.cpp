// The timers' message windows: WM_TIMER carries a fresh id per start, so a tick of a stopped
// or deleted timer (already queued, or posted by anyone) finds nothing and is ignored.
#include "platform/gui/win32/Win32Timer.h"

#include <map>
#include <mutex>

#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/win32/Win32Module.h"
#include "platform/gui/win32/WindowsApi.h"

namespace {

struct TimerRegistry {
    std::mutex mutex;
    std::map<uintptr_t, Win32Timer*> running;
    std::map<DWORD, HWND> windows;  // one per thread that runs timers
    uintptr_t lastId = 0;
};

TimerRegistry& timers()
{
    static TimerRegistry shared;
    return shared;
}

}  // namespace

class Win32TimerWindow {
public:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The calling thread's message window, created on first use; null when that fails.
    static HWND ofThisThread(TimerRegistry& r);
    // Ends the calling thread's window when its last timer stopped.
    static void closeIfIdle(TimerRegistry& r, HWND window);
};

LRESULT CALLBACK Win32TimerWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProcA(window, message, wParam, lParam);
    try {
        Win32Timer* timer = nullptr;
        {
            TimerRegistry& r = timers();
            std::lock_guard<std::mutex> lock(r.mutex);
            const auto found = r.running.find(static_cast<uintptr_t>(wParam));
            if (found != r.running.end() && found->second->window == window)
                timer = found->second;
        }
        // Outside the lock: a tick may start, stop or delete timers.
        if (timer != nullptr)
            timer->owner.fire();
    } catch (...) {
    }
    return 0;
}

HWND Win32TimerWindow::ofThisThread(TimerRegistry& r)
{
    const DWORD thread = GetCurrentThreadId();
    const auto found = r.windows.find(thread);
    if (found != r.windows.end())
        return found->second;
    const std::string name = Win32Module::windowClass("timers", reinterpret_cast<void*>(&procedure));
    if (name.empty())
        return nullptr;
    HWND window = CreateWindowExA(0, name.c_str(), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  static_cast<HINSTANCE>(Win32Module::handle()), nullptr);
    if (window == nullptr)
        return nullptr;
    Win32Module::adoptWindow(window);
    r.windows[thread] = window;
    return window;
}

void Win32TimerWindow::closeIfIdle(TimerRegistry& r, HWND window)
{
    for (const auto& entry : r.running)
        if (entry.second->window == window)
            return;
    const auto found = r.windows.find(GetCurrentThreadId());
    // Only the thread that made a window may destroy it.
    if (found == r.windows.end() || found->second != window)
        return;
    r.windows.erase(found);
    Win32Module::releaseWindow(window);
    DestroyWindow(window);
}

Win32Timer::Win32Timer(CVSTGUITimer& timerOwner) : owner(timerOwner) {}

Win32Timer::~Win32Timer() { stop(); }

void Win32Timer::start(int32_t periodMs)
{
    TimerRegistry& r = timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A restart keeps the message window (a tick may restart its own timer from inside it).
    if (id != 0) {
        KillTimer(static_cast<HWND>(window), id);
        r.running.erase(id);
        id = 0;
    }
    HWND previous = static_cast<HWND>(window);
    window = nullptr;
    HWND target = Win32TimerWindow::ofThisThread(r);
    if (previous != nullptr && previous != target)
        Win32TimerWindow::closeIfIdle(r, previous);
    if (target == nullptr)
        return;
    uintptr_t fresh = ++r.lastId;
    if (fresh == 0)
        fresh = ++r.lastId;
    const UINT period = static_cast<UINT>(periodMs < 1 ? 1 : periodMs);
    if (SetTimer(target, fresh, period, nullptr) == 0) {
        Win32TimerWindow::closeIfIdle(r, target);
        return;
    }
    // Each start takes a new id, so stale ticks of an earlier one find nothing.
    id = fresh;
    window = target;
    r.running[id] = this;
}

void Win32Timer::stop()
{
    if (id == 0)
        return;
    TimerRegistry& r = timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* target = static_cast<HWND>(window);
    KillTimer(target, id);
    r.running.erase(id);
    id = 0;
    window = nullptr;
    Win32TimerWindow::closeIfIdle(r, target);
}

size_t Win32Timer::runningCount()
{
    TimerRegistry& r = timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.running.size();
}

size_t Win32Timer::windowCount()
{
    TimerRegistry& r = timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.windows.size();
}

std::unique_ptr<IPlatformTimer> createPlatformTimer(CVSTGUITimer& owner)
{
    return std::make_unique<Win32Timer>(owner);
}
