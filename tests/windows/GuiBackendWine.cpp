// The toolkit's Windows backend in-process under wine: GDI+ drawing on the pixel grid the draw
// context promises, pictures and bad picture bytes, mouse messages to button bits, SetTimer
// timers, the pointer, and the figure of a full editor redraw.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Ostin.h"
#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/gdiplus/CGdiplusDrawContext.h"
#include "platform/gui/gdiplus/GdiplusSession.h"
#include "platform/gui/win32/Win32Timer.h"
#include "platform/os/ResourceLoader.h"
#include "tests/windows/CheckTally.h"
#include "tests/windows/HostWindow.h"

// Last: <windows.h> defines near and far, which the engine's headers use as names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr CColor kDark{36, 36, 36, 255};
constexpr CColor kAccent{65, 122, 163, 255};
constexpr CColor kWhite{255, 255, 255, 255};
constexpr int32_t kHandlePicture = 10007;

std::string where(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string colourText(const CColor& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}

struct Probe {
    int32_t x;
    int32_t y;
    CColor expected;
};

// One figure drawn on a dark 100 x 100 image, and pixels that must (not) be lit by it.
struct Figure {
    const char* what;
    std::function<void(CDrawContext&)> draw;
    std::vector<Probe> probes;
};

void checkDrawing(CheckTally& t)
{
    t.group("GDI+ drawing on the pixel grid");
    const CPoint bracket[] = {{34, 60}, {30, 60}, {30, 70}, {34, 70}};
    // A five-pointed star traced in one go: even-odd leaves its centre empty.
    const CPoint star[] = {{50, 10}, {62, 46}, {31, 24}, {69, 24}, {38, 46}};
    const Figure figures[] = {
        {"filled rectangle covers left..right-1",
         [](CDrawContext& c) { c.setFillColor(kAccent); c.fillRect(CRect(10, 10, 20, 20)); },
         {{10, 10, kAccent}, {19, 19, kAccent}, {20, 20, kDark}, {9, 10, kDark}}},
        {"one-pixel outline through the outer pixels",
         [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawRect(CRect(30, 10, 40, 20)); },
         {{30, 10, kWhite}, {39, 19, kWhite}, {35, 10, kWhite}, {39, 15, kWhite}, {35, 15, kDark}, {40, 15, kDark},
          {29, 15, kDark}}},
        {"line includes both end pixels",
         [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawLine(CPoint(10, 50), CPoint(20, 50)); },
         {{10, 50, kWhite}, {20, 50, kWhite}, {15, 50, kWhite}, {9, 50, kDark}, {21, 50, kDark}, {15, 51, kDark}}},
        {"a line of no length is one pixel",
         [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawLine(CPoint(5, 5), CPoint(5, 5)); },
         {{5, 5, kWhite}, {6, 5, kDark}, {5, 4, kDark}}},
        {"polyline corners and ends",
         [&bracket](CDrawContext& c) { c.setFrameColor(kWhite); c.drawPolyline(bracket, 4); },
         {{34, 60, kWhite}, {30, 60, kWhite}, {30, 65, kWhite}, {34, 70, kWhite}, {32, 65, kDark}, {35, 60, kDark}}},
        {"line width 3 about the centre",
         [](CDrawContext& c) { c.setFrameColor(kWhite); c.setLineWidth(3); c.drawLine(CPoint(40, 80), CPoint(60, 80)); },
         {{50, 79, kWhite}, {50, 80, kWhite}, {50, 81, kWhite}, {50, 78, kDark}, {50, 82, kDark}}},
        {"even-odd polygon fill",
         [&star](CDrawContext& c) { c.setFillColor(kAccent); c.drawPolygon(star, 5, kDrawFilled); },
         {{50, 14, kAccent}, {50, 30, kDark}, {36, 25, kAccent}, {90, 90, kDark}}},
        {"filled ellipse",
         [](CDrawContext& c) { c.setFillColor(kAccent); c.drawEllipse(CRect(50, 50, 70, 70), kDrawFilled); },
         {{60, 60, kAccent}, {50, 60, kAccent}, {69, 60, kAccent}, {50, 50, kDark}, {70, 60, kDark}}},
        {"pie from three o'clock clockwise",
         [](CDrawContext& c) { c.setFillColor(kAccent); c.drawPie(CRect(10, 70, 30, 90), 0.0f, 90.0f); },
         {{25, 85, kAccent}, {15, 75, kDark}, {25, 75, kDark}, {15, 85, kDark}}},
        {"a wide pie on a flat ellipse keeps the circle's angles",
         [](CDrawContext& c) { c.setFillColor(kAccent); c.drawPie(CRect(0, 0, 80, 20), 45.0f, 45.0f); },
         // (51, 16) lies at 29 degrees as a ray from the centre, at 66 on the stretched circle.
         {{51, 16, kAccent}, {44, 18, kAccent}, {60, 14, kDark}, {30, 15, kDark}}},
        {"clip keeps drawing inside",
         [](CDrawContext& c) { c.setClipRect(CRect(0, 0, 50, 50)); c.setFillColor(kAccent); c.fillRect(CRect(0, 0, 100, 100)); },
         {{49, 49, kAccent}, {50, 50, kDark}, {60, 10, kDark}}},
        {"offset moves figures",
         [](CDrawContext& c) { c.setOffset(CPoint(5, 5)); c.setFillColor(kAccent); c.fillRect(CRect(0, 0, 2, 2)); },
         {{5, 5, kAccent}, {6, 6, kAccent}, {4, 4, kDark}, {7, 7, kDark}}},
        {"dashes of two widths with square caps: three on, one off",
         [](CDrawContext& c) { c.setFrameColor(kWhite); c.setLineStyle(kLineOnOffDash); c.drawLine(CPoint(10, 95), CPoint(40, 95)); },
         {{10, 95, kWhite}, {11, 95, kWhite}, {12, 95, kWhite}, {13, 95, kDark}, {14, 95, kWhite}}},
    };
    int32_t index = 0;
    for (const Figure& f : figures) {
        CGdiplusDrawContext image(100, 100);
        if (!t.expect(image.isValid(), std::string("a GDI+ image for ") + f.what))
            continue;
        image.setFillColor(kDark);
        image.fillRect(CRect(0, 0, 100, 100));
        image.restoreDefaults();
        f.draw(image);
        for (const Probe& p : f.probes) {
            const CColor seen = image.getPixel(p.x, p.y);
            t.expect(seen == p.expected, std::string(f.what) + " at " + where(p.x, p.y),
                     colourText(seen) + ", want " + colourText(p.expected));
        }
        ++index;
    }
}

void checkPictures(CheckTally& t)
{
    t.group("pictures");
    CBitmap handle{CResourceDescription(kHandlePicture)};
    if (!t.expect(handle.isLoaded() && handle.getWidth() > 0, "the handle picture decodes from its DATA resource"))
        return;
    CGdiplusDrawContext image(100, 100);
    image.setFillColor(kDark);
    image.fillRect(CRect(0, 0, 100, 100));
    const int32_t w = handle.getWidth();
    const int32_t h = handle.getHeight();
    handle.draw(&image, CRect(0, 0, w, h));
    handle.drawAlphaBlend(&image, CRect(50, 0, 50 + w, h), CPoint(0, 0), 128);
    // A whole picture drawn from a source past its end shows nothing there.
    handle.draw(&image, CRect(0, 50, 40, 90), CPoint(w, 0));
    int32_t opaque = 0;
    int32_t halfway = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const CColor full = image.getPixel(x, y);
            const CColor blend = image.getPixel(50 + x, y);
            if (full == kDark)
                continue;
            ++opaque;
            const int32_t expected = (int32_t(full.red) + kDark.red) / 2;
            halfway += blend.red >= expected - 8 && blend.red <= expected + 8;
        }
    }
    t.expect(opaque > 0, "the picture shows", std::to_string(opaque) + " pixels");
    t.expect(halfway * 10 >= opaque * 9, "alpha 128 lands halfway to the background",
             std::to_string(halfway) + " of " + std::to_string(opaque));
    t.expect(image.getPixel(10, 60) == kDark, "nothing drawn from outside the picture");

    const ResourceData png = ResourceLoader::find(kHandlePicture, "DATA");
    std::vector<uint8_t> bytes(png.bytes, png.bytes + png.size);
    std::vector<uint8_t> huge = bytes;
    if (huge.size() > 24) {
        huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // 65536 pixels wide
    }
    std::vector<uint8_t> noise(200);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    struct Bad {
        const char* what;
        const uint8_t* data;
        size_t size;
    };
    const Bad bad[] = {
        {"null bytes", nullptr, 100},
        {"empty", bytes.data(), 0},
        {"the signature only", bytes.data(), 8},
        {"cut in half", bytes.data(), bytes.size() / 2},
        {"a size past the limit", huge.data(), huge.size()},
        {"noise", noise.data(), noise.size()},
    };
    for (const Bad& b : bad) {
        CBitmap picture(b.data, b.size);
        t.expect(!picture.isLoaded() && picture.getWidth() == 0, std::string("refused: ") + b.what);
    }
}

// A view over the whole frame that records what the frame passes on.
struct RecordingView : CView {
    explicit RecordingView(const CRect& rect) : CView(rect) {}
    struct Event {
        char kind;  // d(own), m(ove), u(p), w(heel)
        CPoint where;
        int32_t buttons;
        float distance;
    };
    CMouseEventResult onMouseDown(const CPoint& p, int32_t buttons) override
    {
        events.push_back({'d', p, buttons, 0.0f});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(const CPoint& p, int32_t buttons) override
    {
        events.push_back({'m', p, buttons, 0.0f});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(const CPoint& p, int32_t buttons) override
    {
        events.push_back({'u', p, buttons, 0.0f});
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& p, float distance, int32_t buttons) override
    {
        events.push_back({'w', p, buttons, distance});
        return true;
    }
    std::vector<Event> events;
};

LPARAM pointParam(int32_t x, int32_t y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

void checkMouse(CheckTally& t)
{
    t.group("mouse messages to buttons and modifiers");
    HostWindow host(200, 200);
    auto* frame = new CFrame(CRect(0, 0, 200, 200), host.handle(), nullptr);
    auto* view = new RecordingView(CRect(0, 0, 200, 200));
    frame->addView(view);
    HWND window = static_cast<HWND>(host.editorWindow());
    if (!t.expect(window != nullptr && frame->hasLiveWindow(), "a frame window in the host window")) {
        frame->forget();
        return;
    }
    struct Case {
        const char* what;
        UINT message;
        WPARAM keys;
        bool alt;
        int32_t x;
        int32_t y;
        char kind;
        int32_t buttons;
    };
    const Case cases[] = {
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, false, 10, 20, 'd', kLButton},
        {"drag with Shift", WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, false, 15, 25, 'm', kLButton | kShift},
        {"drag outside, Control", WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, false, -30, 500, 'm', kLButton | kControl},
        {"release outside keeps the left bit", WM_LBUTTONUP, 0, false, -30, 500, 'u', kLButton},
        {"right press with Control", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, false, 50, 60, 'd', kRButton | kControl},
        {"right release", WM_RBUTTONUP, MK_CONTROL, false, 50, 60, 'u', kRButton | kControl},
        {"middle press with Alt", WM_MBUTTONDOWN, MK_MBUTTON, true, 70, 80, 'd', kMButton | kAlt},
        {"middle release", WM_MBUTTONUP, 0, false, 70, 80, 'u', kMButton},
        {"Ctrl+Shift press", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, false, 5, 5, 'd',
         kLButton | kShift | kControl},
        {"its release", WM_LBUTTONUP, MK_SHIFT | MK_CONTROL, false, 5, 5, 'u', kLButton | kShift | kControl},
    };
    for (const Case& c : cases) {
        view->events.clear();
        HostWindow::holdAlt(c.alt);
        SendMessageA(window, c.message, c.keys, pointParam(c.x, c.y));
        HostWindow::holdAlt(false);
        const bool one = view->events.size() == 1;
        const RecordingView::Event e = one ? view->events[0] : RecordingView::Event{'-', CPoint(), 0, 0.0f};
        t.expect(one && e.kind == c.kind && e.where == CPoint(c.x, c.y) && e.buttons == c.buttons, c.what,
                 std::to_string(view->events.size()) + " events, " + std::string(1, e.kind) + " at " +
                     where(e.where.h, e.where.v) + " buttons " + std::to_string(e.buttons));
        if (c.message == WM_LBUTTONDOWN)
            t.expect(GetCapture() == window, std::string(c.what) + " captures the pointer");
        if (c.message == WM_LBUTTONUP || c.message == WM_MBUTTONUP)
            t.expect(GetCapture() == nullptr, std::string(c.what) + " lets it go");
    }

    view->events.clear();
    POINT screen{40, 30};
    ClientToScreen(window, &screen);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(static_cast<int16_t>(-2 * WHEEL_DELTA))),
                 pointParam(screen.x, screen.y));
    t.expect(view->events.size() == 1 && view->events[0].kind == 'w' && view->events[0].where == CPoint(40, 30) &&
                 view->events[0].distance == -2.0f && view->events[0].buttons == kShift,
             "two notches down with Shift, at the client point");

    view->events.clear();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(12, 13));
    ReleaseCapture();  // someone else takes the pointer mid-drag
    t.expect(view->events.size() == 2 && view->events[1].kind == 'u', "a lost capture ends the press");

    t.group("pointer");
    const int32_t shown = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    frame->hidePointer();
    const int32_t hidden = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    t.expect(hidden == shown - 1, "hiding lowers the display count once",
             std::to_string(shown) + " -> " + std::to_string(hidden));
    frame->hidePointer();
    frame->setPointerPosition(CPoint(123, 111));
    CPoint at;
    t.expect(frame->getPointerPosition(at) && at == CPoint(123, 111), "the pointer moves where it is put",
             where(at.h, at.v));
    frame->forget();  // closing while hidden shows it again
    const int32_t after = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    t.expect(after == shown, "closing the frame shows the pointer again", std::to_string(after));
    t.expect(host.childCount() == 0, "and removes its window");
}

struct TickTarget : CBaseObject {
    CMessageResult notify(CBaseObject*, const char* message) override
    {
        if (message == CVSTGUITimer::kMsgTimer) {
            ++ticks;
            if (onTick)
                onTick();
        }
        return kMessageNotified;
    }
    int ticks = 0;
    std::function<void()> onTick;
};

HWND timerWindow()
{
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        if (HostWindow::className(w).find("Ostin timers") == 0 && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
            return w;
    return nullptr;
}

void checkTimers(CheckTally& t)
{
    t.group("timers without a frame");
    TickTarget fast;
    TickTarget slow;
    TickTarget doomed;
    auto* fastTimer = new CVSTGUITimer(&fast, 10);
    auto* slowTimer = new CVSTGUITimer(&slow, 60);
    auto* doomedTimer = new CVSTGUITimer(&doomed, 10);
    // A tick that deletes its own timer.
    doomed.onTick = [&doomedTimer] {
        if (doomedTimer != nullptr) {
            doomedTimer->forget();
            doomedTimer = nullptr;
        }
    };
    fastTimer->start();
    slowTimer->start();
    doomedTimer->start();
    t.expect(Win32Timer::runningCount() == 3 && Win32Timer::windowCount() == 1, "three timers on one message window");
    HostWindow::pump(400, nullptr);
    t.expect(fast.ticks >= 5 && slow.ticks >= 2 && fast.ticks > slow.ticks, "both tick, each at its own pace",
             std::to_string(fast.ticks) + " and " + std::to_string(slow.ticks));
    t.expect(doomed.ticks == 1 && doomedTimer == nullptr, "a timer deleted by its own tick ticks no more",
             std::to_string(doomed.ticks));

    HWND window = timerWindow();
    fastTimer->stop();
    const int stoppedAt = fast.ticks;
    // A stale tick: the ids of stopped and never-used timers.
    for (WPARAM id : {WPARAM(1), WPARAM(2), WPARAM(3), WPARAM(12345)})
        PostMessageA(window, WM_TIMER, id, 0);
    HostWindow::pump(150, nullptr);
    t.expect(fast.ticks == stoppedAt, "a stopped timer ignores late and foreign WM_TIMER messages",
             std::to_string(fast.ticks - stoppedAt) + " more");
    t.expect(slow.ticks >= 3, "the other keeps going", std::to_string(slow.ticks));
    fastTimer->forget();
    slowTimer->forget();
    t.expect(Win32Timer::runningCount() == 0 && Win32Timer::windowCount() == 0 && timerWindow() == nullptr,
             "with no timer left, no timer window either");
}

intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The figure to read: full redraws of the whole editor into its GDI+ back buffer.
void reportRedraw(CheckTally& t)
{
    t.group("figures");
    HostWindow host(451, 425);
    Ostin effect(quietHost);
    AEffEditor* editor = effect.getEditor();
    if (!t.expect(editor != nullptr && editor->open(host.handle()), "the editor opens in-process"))
        return;
    CFrame* frame = static_cast<AEffGUIEditor*>(editor)->getFrame();
    constexpr int kRedraws = 100;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kRedraws; ++i) {
        frame->invalid();
        frame->redrawInvalid();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / kRedraws;
    std::printf("   a full redraw of the editor (451 x 425, GDI+ under wine): %.2f ms, over %d redraws\n", ms, kRedraws);
    editor->close();
    t.expect(host.childCount() == 0, "closed");
}

}  // namespace

int main()
{
    CheckTally tally;
    try {
        checkDrawing(tally);
        checkPictures(tally);
        checkMouse(tally);
        checkTimers(tally);
        reportRedraw(tally);
        tally.group("GDI+ sessions");
        tally.expect(GdiplusSession::openCount() == 0, "every GDI+ user is gone, so GDI+ is shut down",
                     std::to_string(GdiplusSession::openCount()) + " open");
    } catch (const std::exception& e) {
        tally.expect(false, "no exception", e.what());
    }
    return tally.finish();
}
