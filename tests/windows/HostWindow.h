// A host's top-level window for the Windows editor tests: the parent the editor opens into, the
// message pump, and mouse messages as a user's input would deliver them to the editor's window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class HostWindow {
public:
    // Mouse keys as the MK_ flags of the messages carry them.
    enum Keys : uint32_t { kShiftKey = 0x0004, kControlKey = 0x0008 };

    // A visible window whose client area is width x height.
    HostWindow(int32_t width, int32_t height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* handle() const { return window_; }
    void destroy();

    // Runs the thread's messages for ms milliseconds, calling idle between rounds.
    static void pump(int32_t ms, const std::function<void()>& idle);
    // Child windows of the host window, and the first of them (the editor's), or null.
    int32_t childCount() const;
    void* editorWindow() const;
    // The window class name of a window.
    static std::string className(void* window);
    // Top-level and message-only windows this thread owns.
    static int32_t threadWindowCount();

    // Posts a press, a move or a release of the left button at client point (x, y) of the
    // editor's window; keys adds Shift and Control.
    void press(int32_t x, int32_t y, uint32_t keys = 0) const;
    void move(int32_t x, int32_t y, uint32_t keys = 0) const;
    void release(int32_t x, int32_t y, uint32_t keys = 0) const;
    // Sends a wheel turn of notches at client point (x, y), as the system would (screen point).
    void wheel(int32_t x, int32_t y, int32_t notches, uint32_t keys = 0) const;
    // Holds Alt down (or not) in the thread's key state, as GetKeyState reads it.
    static void holdAlt(bool down);

private:
    void* window_ = nullptr;
};
