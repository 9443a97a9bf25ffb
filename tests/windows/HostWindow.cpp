// The Win32 side of the editor tests' host: a plain top-level window and posted mouse messages.
#include "tests/windows/HostWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Gives the tests a real parent window and feeds the editor inside it with mouse messages. The
// constructor registers the window class on first use and opens the window; the editor then
// becomes its child and is looked up afresh for each message. Mouse input is posted, not sent, so
// nothing reaches the editor until pump runs the thread's queue. The counting functions let tests
// see whether windows were left behind.
const char* const kHostClass = "OstinTestHostWindow";

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerHostClass()
{
    // One registration serves all hosts in the process, as a second one under the same name would
    // fail. After a failure the flag stays false and the next host tries again.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = hostProcedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Magenta shows wherever the editor does not cover the host's window.
    description.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
    description.lpszClassName = kHostClass;
    registered = RegisterClassExA(&description) != 0;
}

LPARAM pointParam(int32_t x, int32_t y)
{
    // The cast through int16_t keeps the sign of points left of or above the window: -1 is packed
    // as 0xFFFF.
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

BOOL CALLBACK countWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<int32_t*>(counter);
    // TRUE keeps the enumeration going; FALSE would stop the count at one.
    return TRUE;
}

}  // namespace

HostWindow::HostWindow(int32_t width, int32_t height)
{
    registerHostClass();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    RECT outer{0, 0, width, height};
    // Grows the rectangle by caption and borders so that the client area keeps the size asked for.
    // Left and top become negative, so the window size is taken as a difference.
    AdjustWindowRect(&outer, style, FALSE);
    window_ = CreateWindowExA(0, kHostClass, "Ostin test host", style, 20, 20, outer.right - outer.left,
                              outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window_ != nullptr)
        UpdateWindow(static_cast<HWND>(window_));
}

HostWindow::~HostWindow() { destroy(); }

void HostWindow::destroy()
{
    // IsWindow covers a window that was already destroyed by other means. Clearing the handle
    // afterwards makes a second call, such as the destructor's, do nothing.
    if (window_ != nullptr && IsWindow(static_cast<HWND>(window_)))
        DestroyWindow(static_cast<HWND>(window_));
    window_ = nullptr;
}

void HostWindow::pump(int32_t ms, const std::function<void()>& idle)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 is 32 ms. The loop tests at its end, so even 0 ms runs one round.
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (idle)
            idle();
        Sleep(2);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
}

int32_t HostWindow::childCount() const
{
    int32_t count = 0;
    // EnumChildWindows also visits children of children, so this counts the whole tree below the
    // host.
    if (window_ != nullptr)
        EnumChildWindows(static_cast<HWND>(window_), countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

void* HostWindow::editorWindow() const
{
    return window_ != nullptr ? GetWindow(static_cast<HWND>(window_), GW_CHILD) : nullptr;
}

std::string HostWindow::className(void* window)
{
    char name[256] = {};
    // A null or dead window gives length 0 and so an empty name.
    const int length = window != nullptr ? GetClassNameA(static_cast<HWND>(window), name, sizeof name) : 0;
    return std::string(name, static_cast<size_t>(length > 0 ? length : 0));
}

int32_t HostWindow::threadWindowCount()
{
    int32_t count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are left out by the enumeration above, so they are walked separately
    // and filtered by thread.
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
            ++count;
    return count;
}

void HostWindow::press(int32_t x, int32_t y, uint32_t keys) const
{
    PostMessageA(static_cast<HWND>(editorWindow()), WM_LBUTTONDOWN, MK_LBUTTON | keys, pointParam(x, y));
}

void HostWindow::move(int32_t x, int32_t y, uint32_t keys) const
{
    PostMessageA(static_cast<HWND>(editorWindow()), WM_MOUSEMOVE, MK_LBUTTON | keys, pointParam(x, y));
}

void HostWindow::release(int32_t x, int32_t y, uint32_t keys) const
{
    // No MK_LBUTTON here: the flags describe the state after the event, when the button is already
    // up.
    PostMessageA(static_cast<HWND>(editorWindow()), WM_LBUTTONUP, keys, pointParam(x, y));
}

void HostWindow::wheel(int32_t x, int32_t y, int32_t notches, uint32_t keys) const
{
    HWND editor = static_cast<HWND>(editorWindow());
    POINT screen{x, y};
    ClientToScreen(editor, &screen);
    // The distance is a signed high word: -2 notches are -240. The point goes out in screen
    // coordinates, as this message requires.
    const WPARAM w = MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<int16_t>(notches * WHEEL_DELTA)));
    PostMessageA(editor, WM_MOUSEWHEEL, w, pointParam(screen.x, screen.y));
}

void HostWindow::holdAlt(bool down)
{
    BYTE keys[256] = {};
    // Reads the whole table first so that the other keys keep their state. The top bit, 0x80,
    // means down, and both the general and the left Alt key are set to agree.
    GetKeyboardState(keys);
    keys[VK_MENU] = down ? 0x80 : 0;
    keys[VK_LMENU] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}
