// The Win32 backend of a frame. Input arrives through the window procedure while the host pumps
// its messages; drawing goes to a GDI+ back buffer that WM_PAINT copies to the window.
#include "platform/gui/win32/Win32PlatformFrame.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/gdiplus/CGdiplusDrawContext.h"
#include "platform/gui/win32/Win32Module.h"
#include "platform/gui/win32/WindowsApi.h"

namespace {

// Redraws dirty views even when the host forgets to idle the editor.
constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT kRedrawPeriodMs = 30;
constexpr float kWheelNotch = 120.0f;

int32_t buttonsOf(WPARAM keys)
{
    int32_t buttons = 0;
    if (keys & MK_LBUTTON)
        buttons |= kLButton;
    if (keys & MK_MBUTTON)
        buttons |= kMButton;
    if (keys & MK_RBUTTON)
        buttons |= kRButton;
    if (keys & MK_SHIFT)
        buttons |= kShift;
    if (keys & MK_CONTROL)
        buttons |= kControl;
    // No MK_ flag for Alt: the thread's key state tells.
    if (GetKeyState(VK_MENU) < 0)
        buttons |= kAlt;
    return buttons;
}

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON;

// Client coordinates of a mouse message; signed, since a captured drag leaves the window.
CPoint pointOf(LPARAM lParam)
{
    return CPoint(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
}

int32_t releasedButton(UINT message)
{
    switch (message) {
    case WM_LBUTTONUP: return kLButton;
    case WM_MBUTTONUP: return kMButton;
    case WM_RBUTTONUP: return kRButton;
    default: return 0;
    }
}

bool parentUsable(HWND parent)
{
    DWORD process = 0;
    return parent != nullptr && IsWindow(parent) && GetWindowThreadProcessId(parent, &process) != 0 &&
           process == GetCurrentProcessId();
}

}  // namespace

struct Win32PlatformFrame::Impl {
    explicit Impl(CFrame& owner) : frame(owner) {}

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void open(HWND parent, int32_t width, int32_t height);
    void close();
    void paint();
    void endPress();
    void forgetWindow();

    CFrame& frame;
    HWND window = nullptr;
    bool offscreen = false;
    std::unique_ptr<CGdiplusDrawContext> backBuffer;
    bool captured = false;
    CPoint lastPoint;
    int32_t lastButtons = 0;
    bool pointerHidden = false;
    CPoint ownPointer;  // offscreen frames only
};

void Win32PlatformFrame::Impl::open(HWND parent, int32_t width, int32_t height)
{
    if (!parentUsable(parent))
        return;
    const std::string name = Win32Module::windowClass("frame", reinterpret_cast<void*>(&procedure));
    if (name.empty())
        return;
    window = CreateWindowExA(0, name.c_str(), "Ostin", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                             parent, nullptr, static_cast<HINSTANCE>(Win32Module::handle()), this);
    if (window == nullptr)
        return;
    Win32Module::adoptWindow(window);
    SetTimer(window, kRedrawTimer, kRedrawPeriodMs, nullptr);
}

void Win32PlatformFrame::Impl::forgetWindow()
{
    if (window == nullptr)
        return;
    if (pointerHidden)
        ShowCursor(TRUE);
    pointerHidden = false;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    Win32Module::releaseWindow(window);
    window = nullptr;
    captured = false;
}

void Win32PlatformFrame::Impl::close()
{
    HWND closing = window;
    if (closing == nullptr)
        return;
    const bool hadCapture = captured && GetCapture() == closing;
    // Messages sent while the window goes find no frame any more.
    forgetWindow();
    if (hadCapture)
        ReleaseCapture();
    KillTimer(closing, kRedrawTimer);
    DestroyWindow(closing);
}

void Win32PlatformFrame::Impl::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr && backBuffer != nullptr)
        backBuffer->copyTo(dc, CRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
    EndPaint(window, &ps);
}

// A drag ends even when the window loses the pointer to someone else.
void Win32PlatformFrame::Impl::endPress()
{
    if (!captured)
        return;
    captured = false;
    frame.onMouseUp(lastPoint, lastButtons);
}

LRESULT Win32PlatformFrame::Impl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the back buffer covers every pixel
    case WM_PRINTCLIENT:
        // PrintWindow and the like: the picture without a paint cycle.
        if (backBuffer != nullptr)
            backBuffer->copyTo(reinterpret_cast<HDC>(wParam), backBuffer->getSurfaceRect());
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        lastPoint = pointOf(lParam);
        lastButtons = buttonsOf(wParam);
        if (!captured) {
            captured = true;
            SetCapture(window);
        }
        frame.onMouseDown(lastPoint, lastButtons);
        break;
    case WM_MOUSEMOVE:
        lastPoint = pointOf(lParam);
        lastButtons = buttonsOf(wParam);
        frame.onMouseMoved(lastPoint, lastButtons);
        break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        lastPoint = pointOf(lParam);
        lastButtons = buttonsOf(wParam) | releasedButton(message);
        const bool last = (wParam & kAnyButton) == 0;
        if (last && captured) {
            captured = false;
            ReleaseCapture();
        }
        frame.onMouseUp(lastPoint, lastButtons);
        break;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window)
            endPress();
        return 0;
    case WM_MOUSEWHEEL: {
        POINT where{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ScreenToClient(window, &where);
        const float notches = static_cast<float>(static_cast<int16_t>(HIWORD(wParam))) / kWheelNotch;
        // A turn no view takes goes on to the host's window.
        if (!frame.onWheel(CPoint(where.x, where.y), notches, buttonsOf(LOWORD(wParam))))
            return DefWindowProcA(window, message, wParam, lParam);
        break;
    }
    case WM_TIMER:
        if (wParam != kRedrawTimer)
            return 0;
        break;
    case WM_DESTROY:
        // The parent went first (or someone destroyed us): the frame lives on without a window.
        forgetWindow();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // What the input changed shows at once; the frame guards against re-entry.
    frame.idle();
    return 0;
}

LRESULT CALLBACK Win32PlatformFrame::Impl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            auto* self = static_cast<Impl*>(creation->lpCreateParams);
            if (self != nullptr)
                self->window = window;
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            return DefWindowProcA(window, message, wParam, lParam);
        }
        auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self == nullptr || self->window != window)
            return DefWindowProcA(window, message, wParam, lParam);
        // The frame may be released from inside a handler (a listener closing the editor):
        // it stays whole until the handler returns, and nothing of it is touched afterwards.
        CFrame& frame = self->frame;
        frame.remember();
        LRESULT result = 0;
        try {
            result = self->handle(message, wParam, lParam);
        } catch (...) {
        }
        frame.forget();
        return result;
    } catch (...) {
        return 0;
    }
}

Win32PlatformFrame::Win32PlatformFrame(CFrame& frame, void* parentWindow, const CRect& size)
    : impl(std::make_unique<Impl>(frame))
{
    if (size.isEmpty())
        return;
    impl->backBuffer = std::make_unique<CGdiplusDrawContext>(size.width(), size.height());
    if (!impl->backBuffer->isValid())
        impl->backBuffer.reset();
    impl->offscreen = parentWindow == nullptr;
    if (!impl->offscreen && impl->backBuffer != nullptr)
        impl->open(static_cast<HWND>(parentWindow), size.width(), size.height());
}

Win32PlatformFrame::~Win32PlatformFrame() { impl->close(); }

void Win32PlatformFrame::pumpEvents()
{
    // The host's message loop delivers input and timers to the window procedures.
}

CDrawContext* Win32PlatformFrame::beginDraw() { return impl->backBuffer.get(); }

void Win32PlatformFrame::endDraw(const std::vector<CRect>& updated)
{
    if (impl->backBuffer == nullptr)
        return;
    impl->backBuffer->flush();
    if (impl->window == nullptr)
        return;
    for (const CRect& area : updated) {
        const RECT r{area.left, area.top, area.right, area.bottom};
        InvalidateRect(impl->window, &r, FALSE);
    }
}

bool Win32PlatformFrame::hasLiveWindow() const { return impl->window != nullptr && IsWindow(impl->window); }

bool Win32PlatformFrame::getPointerPosition(CPoint& screen)
{
    if (impl->offscreen) {
        screen = impl->ownPointer;
        return true;
    }
    POINT where{};
    if (GetCursorPos(&where) == 0)
        return false;
    screen = CPoint(where.x, where.y);
    return true;
}

void Win32PlatformFrame::setPointerPosition(const CPoint& screen)
{
    if (impl->offscreen)
        impl->ownPointer = screen;
    else if (impl->window != nullptr)
        SetCursorPos(screen.h, screen.v);
}

void Win32PlatformFrame::setPointerHidden(bool hidden)
{
    // ShowCursor counts: one hide, one show, and the window's end shows it again.
    if (impl->window == nullptr || hidden == impl->pointerHidden)
        return;
    impl->pointerHidden = hidden;
    ShowCursor(hidden ? FALSE : TRUE);
}
