// The toolkit's Windows backend in-process under wine: GDI+ drawing on the pixel grid the draw
// context promises, pictures and bad picture bytes, mouse messages to button bits, SetTimer
// timers, the pointer, and the figure of a full editor redraw.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Ostin.h"
#include "editor/OstinEditor.h"
#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawLayer.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/gdiplus/CGdiplusDrawContext.h"
#include "platform/gui/gdiplus/GdiplusSession.h"
#include "platform/gui/win32/Win32Timer.h"
#include "platform/os/ResourceLoader.h"
#include "tests/platform/gui/DrawingProbes.h"
#include "tests/windows/CheckTally.h"
#include "tests/windows/HostWindow.h"
#include "tests/windows/PixelImage.h"

// Last: <windows.h> defines near and far, which the engine's headers use as names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Runs the drawing, mouse and timer classes on one thread and compares what they produce with
// expected pixels, events and counts. The drawing checks paint into off-screen contexts and read
// the pixels back, while the mouse and redraw checks open a real frame inside a HostWindow. The
// results flow into one CheckTally that main hands from check to check and turns into the exit
// status. A check releases its own timers, frames and editors before it counts what is left. The
// count of open GDI+ sessions therefore comes last in main, when the contexts and pictures of the
// earlier checks have gone out of scope.
constexpr CColor kDark{36, 36, 36, 255};
constexpr CColor kAccent{65, 122, 163, 255};
constexpr CColor kWhite{255, 255, 255, 255};
// Resource id that checkPictures loads twice: through CBitmap as a picture, and through
// ResourceLoader as raw bytes to damage.
constexpr int32_t kHandlePicture = 10007;

std::string where(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string colourText(const CColor& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}

// Every figure's tile side by side in one picture, to look at.
void saveFigures(const std::vector<PixelImage>& tiles, const std::string& path)
{
    // The row count rounds up, so a part-filled last row still gets its space: 7 tiles give (7 +
    // 5) / 6 = 2 rows and a sheet of 600 x 200.
    constexpr int32_t kColumns = 6;
    const auto count = static_cast<int32_t>(tiles.size());
    PixelImage sheet(kColumns * 100, ((count + kColumns - 1) / kColumns) * 100);
    // Tile i lands in column i % 6 and row i / 6, so tile 7 starts at (100, 100). The tiles must
    // be 100 x 100, as checkDrawing makes them.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                sheet.set((i % kColumns) * 100 + x, (i / kColumns) * 100 + y, tiles[size_t(i)].at(x, y));
    sheet.savePng(path);
}

void checkDrawing(CheckTally& t, const std::string& outputDir)
{
    t.group("GDI+ drawing on the pixel grid");
    std::vector<PixelImage> tiles;
    for (const DrawingProbes::Figure& f : DrawingProbes::figures()) {
        // A new context for each figure keeps pixels and drawing state of one figure out of the
        // next. A figure whose context is not valid is skipped and adds no tile, so the later ones
        // move up one place on the sheet.
        CGdiplusDrawContext image(100, 100);
        if (!t.expect(image.isValid(), std::string("a GDI+ image for ") + f.what))
            continue;
        DrawingProbes::paintBackground(image);
        f.draw(image);
        PixelImage tile(100, 100);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                // The tile is only for the saved sheet and drops alpha. The probes below read the
                // context again, so they do not depend on this copy.
                const CColor c = image.getPixel(x, y);
                tile.set(x, y, Rgb{c.red, c.green, c.blue});
            }
        tiles.push_back(tile);
        for (const DrawingProbes::Probe& p : f.probes) {
            const CColor seen = image.getPixel(p.x, p.y);
            t.expect(seen == p.expected, std::string(f.what) + " at " + where(p.x, p.y),
                     colourText(seen) + ", want " + colourText(p.expected));
        }
    }
    // Runs after the loop whatever the probes found, so a failing run still leaves a picture to
    // look at.
    saveFigures(tiles, outputDir + "\\gdiplus-figures.png");
}

void checkPictures(CheckTally& t)
{
    t.group("pictures");
    CBitmap handle{CResourceDescription(kHandlePicture)};
    // Without a decoded picture w and h would give the loops below nothing to compare, so the
    // check stops here.
    if (!t.expect(handle.isLoaded() && handle.getWidth() > 0, "the handle picture decodes from its DATA resource"))
        return;
    CGdiplusDrawContext image(100, 100);
    // An opaque, even background makes the test below simple: a pixel that is no longer kDark was
    // changed by the picture.
    image.setFillColor(kDark);
    image.fillRect(CRect(0, 0, 100, 100));
    const int32_t w = handle.getWidth();
    const int32_t h = handle.getHeight();
    // The full copy starts at x = 0 and the faded copy at x = 50, so (x, y) and (50 + x, y) show
    // the same source pixel. This holds while the picture is at most 50 pixels wide; a wider one
    // would make the copies overlap.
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
            // A pixel still in the background colour says nothing about blending, because any
            // alpha would give the same result there.
            if (full == kDark)
                continue;
            ++opaque;
            // Alpha 128 is about one half, so the faded red should be the mean of the full red and
            // the background red. A full red of 200 gives (200 + 36) / 2 = 118, and 110 to 126 is
            // accepted.
            const int32_t expected = (int32_t(full.red) + kDark.red) / 2;
            halfway += blend.red >= expected - 8 && blend.red <= expected + 8;
        }
    }
    // Guards the next check, which would pass with 0 of 0 pixels if the picture had drawn nothing.
    t.expect(opaque > 0, "the picture shows", std::to_string(opaque) + " pixels");
    // Whole-number form of at least 90 percent: of 50 opaque pixels 45 must lie halfway, since 45
    // * 10 = 50 * 9.
    t.expect(halfway * 10 >= opaque * 9, "alpha 128 lands halfway to the background",
             std::to_string(halfway) + " of " + std::to_string(opaque));
    // The point (10, 60) lies inside the target (0, 50) to (40, 90) of the third draw, whose
    // source starts at the picture's right edge.
    t.expect(image.getPixel(10, 60) == kDark, "nothing drawn from outside the picture");

    // The damaged variants start from the bytes of the picture that has just decoded, so what gets
    // them refused is the change made here. They are copied into vectors because the resource
    // itself is not to be edited.
    const ResourceData png = ResourceLoader::find(kHandlePicture, "DATA");
    std::vector<uint8_t> bytes(png.bytes, png.bytes + png.size);
    std::vector<uint8_t> huge = bytes;
    if (huge.size() > 24) {
        // PNG keeps the width as four big-endian bytes at offset 16, after the 8-byte signature
        // and the length and type of the first chunk. The size test above keeps these writes
        // inside the vector.
        huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // 65536 pixels wide
    }
    // A fixed formula gives the same noise in each run: 11, 48, 85 and so on, wrapping at 256, so
    // that byte 7 is 270 - 256 = 14.
    std::vector<uint8_t> noise(200);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    struct Bad {
        const char* what;
        const uint8_t* data;
        size_t size;
    };
    // A null pointer with a size and a good pointer with size 0 are separate cases, since a test
    // of the pointer alone or of the size alone would let one of them through.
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
        // Refusal has two parts: the picture says it is not loaded, and its width is 0 rather than
        // the one read from the damaged header.
        t.expect(!picture.isLoaded() && picture.getWidth() == 0, std::string("refused: ") + b.what);
    }
}

// A layer drawn once and copied at full and half strength lands as the same figure drawn
// straight onto the image (each copy rounds once more); cleared, it copies nothing.
void checkLayers(CheckTally& t)
{
    t.group("layers");
    // The width holds three columns of 40 pixels: the full copy at x = 0, the half copy at x = 40
    // and the figure drawn directly at x = 80. The same (x, y) can then be compared across them.
    CGdiplusDrawContext image(120, 60);
    std::unique_ptr<CDrawLayer> layer = image.createLayer(40, 40);
    if (!t.expect(layer != nullptr, "the context makes a layer"))
        return;
    // The corners stay 4 pixels from the layer's edges, so the 3-pixel stroke fits inside the
    // layer. A stroke cut off there would differ from the one drawn directly.
    const CPoint ring[] = {{20, 4}, {36, 20}, {20, 36}, {4, 20}};
    // Both routes share this one drawing, so only the target, the place and the alpha can make a
    // difference. The offset goes back to zero at the end because the same image is used again
    // with plain coordinates.
    auto figure = [&](CDrawContext& into, const CPoint& at, uint8_t alpha) {
        into.setOffset(at);
        into.setDrawMode(kAntialias);
        into.setLineWidth(3);
        CColor accent = kAccent;
        accent.alpha = alpha;
        into.setFrameColor(accent);
        into.drawPolygon(ring, 4, kDrawStroked);
        into.setOffset(CPoint(0, 0));
    };
    image.setFillColor(kDark);
    image.fillRect(CRect(0, 0, 120, 60));
    figure(layer->getContext(), CPoint(0, 0), 255);
    image.drawBitmap(layer->getPicture(), CRect(0, 0, 40, 40), CPoint(0, 0), 255);
    // Here the strength 128 is applied to the finished layer; the next line puts it into the line
    // colour instead. The two should blend to nearly the same pixels.
    image.drawBitmap(layer->getPicture(), CRect(40, 0, 80, 40), CPoint(0, 0), 128);
    figure(image, CPoint(80, 0), 128);
    int32_t worst = 0;
    int32_t lit = 0;
    bool opaque = true;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const CColor full = image.getPixel(x, y);
            const CColor half = image.getPixel(40 + x, y);
            const CColor straight = image.getPixel(80 + x, y);
            lit += !(full == kDark);
            opaque = opaque && full.alpha == 255 && half.alpha == 255;
            // Keeps the largest difference in any colour channel over the 1600 pixels. A half copy
            // of 52 against a direct 50 gives 2 and passes; 53 would fail.
            worst = std::max({worst, std::abs(int32_t(half.red) - int32_t(straight.red)),
                              std::abs(int32_t(half.green) - int32_t(straight.green)),
                              std::abs(int32_t(half.blue) - int32_t(straight.blue))});
        }
    }
    // Without this an empty layer and an empty direct drawing would agree perfectly and the
    // comparison below would pass.
    t.expect(lit > 40, "the copy at full strength shows the figure", std::to_string(lit) + " pixels");
    t.expect(opaque, "copies leave the image opaque");
    t.expect(worst <= 2, "half strength lands where the faded figure does", "worst " + std::to_string(worst));
    layer->clear();
    // Wipes the first copy, so a figure seen afterwards can only come from the cleared layer. It
    // relies on the fill colour still being kDark, which holds because figure sets only the frame
    // colour.
    image.fillRect(CRect(0, 0, 40, 40));
    image.drawBitmap(layer->getPicture(), CRect(0, 0, 40, 40), CPoint(0, 0), 255);
    bool untouched = true;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            untouched = untouched && image.getPixel(x, y) == kDark;
    t.expect(untouched, "a cleared layer copies nothing");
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
    // Each handler stores the event first and then claims it as handled. The wheel handler does
    // the same with its own return type.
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
    // The distance is in notches: checkMouse sends twice WHEEL_DELTA downwards and expects -2.0
    // here.
    bool onWheel(const CPoint& p, float distance, int32_t buttons) override
    {
        events.push_back({'w', p, buttons, distance});
        return true;
    }
    // Grows until a check clears it. checkMouse clears it before each step, because it reads
    // events by index and compares their number.
    std::vector<Event> events;
};

// Packs a point as mouse messages carry it, x in the low word and y in the high word, both as
// signed 16-bit values. An x of -30 travels as 0xFFE2 and has to be sign-extended by the receiver.
LPARAM pointParam(int32_t x, int32_t y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

// Uses SendMessageA, which returns after the window has handled the message, so the recorded
// events can be read at once without pumping.
void checkMouse(CheckTally& t)
{
    t.group("mouse messages to buttons and modifiers");
    HostWindow host(200, 200);
    // The frame is released with forget() on both ways out of this function, and host is declared
    // before it so that the parent window is still there at that time.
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
        // The wParam of the message: the buttons and modifiers that are down after the event. A
        // release therefore comes without its own button's flag.
        WPARAM keys;
        bool alt;
        int32_t x;
        int32_t y;
        char kind;
        int32_t buttons;
    };
    // The cases form one sequence and their order matters: the drags and the release outside need
    // the left press before them. On the releases the expected button bit has to come from the
    // kind of message, as wParam no longer holds it.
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
        // Mouse messages have no flag for Alt, so it is set in the thread's key state just before
        // sending. It is lifted straight after, or the next case would see it too.
        HostWindow::holdAlt(c.alt);
        SendMessageA(window, c.message, c.keys, pointParam(c.x, c.y));
        HostWindow::holdAlt(false);
        const bool one = view->events.size() == 1;
        const RecordingView::Event e = one ? view->events[0] : RecordingView::Event{'-', CPoint(), 0, 0.0f};
        t.expect(one && e.kind == c.kind && e.where == CPoint(c.x, c.y) && e.buttons == c.buttons, c.what,
                 std::to_string(view->events.size()) + " events, " + std::string(1, e.kind) + " at " +
                     where(e.where.h, e.where.v) + " buttons " + std::to_string(e.buttons));
        // The capture makes the drag and release at (-30, 500) reach this window in real use, so
        // it must begin with the press and end with the release.
        if (c.message == WM_LBUTTONDOWN)
            t.expect(GetCapture() == window, std::string(c.what) + " captures the pointer");
        if (c.message == WM_LBUTTONUP || c.message == WM_MBUTTONUP)
            t.expect(GetCapture() == nullptr, std::string(c.what) + " lets it go");
    }

    view->events.clear();
    // Wheel messages carry screen coordinates, unlike the other mouse messages. The client point
    // (40, 30) is converted here, and the view must receive it converted back.
    POINT screen{40, 30};
    ClientToScreen(window, &screen);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(static_cast<int16_t>(-2 * WHEEL_DELTA))),
                 pointParam(screen.x, screen.y));
    t.expect(view->events.size() == 1 && view->events[0].kind == 'w' && view->events[0].where == CPoint(40, 30) &&
                 view->events[0].distance == -2.0f && view->events[0].buttons == kShift,
             "two notches down with Shift, at the client point");

    view->events.clear();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(12, 13));
    // ReleaseCapture makes Windows send WM_CAPTURECHANGED to the window. No button release is
    // sent, so the second event, of kind 'u', must come from the frame's answer to the lost
    // capture.
    ReleaseCapture();  // someone else takes the pointer mid-drag
    t.expect(view->events.size() == 2 && view->events[1].kind == 'u', "a lost capture ends the press");

    t.group("pointer");
    // ShowCursor offers no plain read of its counter, it returns the value after the change.
    // Raising it and subtracting 1 gives the old value, and the call on the next line puts it
    // back: from 0 it goes to 1, reads as 0 and returns to 0.
    const int32_t shown = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    frame->hidePointer();
    const int32_t hidden = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    t.expect(hidden == shown - 1, "hiding lowers the display count once",
             std::to_string(shown) + " -> " + std::to_string(hidden));
    // A second hide while already hidden. If it lowered the counter again, the single show on
    // closing would leave the count below shown and the last comparison would fail.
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
    // Counts before calling onTick, so the callback sees the number of the current tick. The
    // callback may delete the timer that is calling, so nothing after it touches the sender.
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

// Finds this thread's timer window, or null. Message-only windows are found only below
// HWND_MESSAGE, and each call goes on after the last one found. The class name is compared by its
// beginning, and the thread test leaves out windows of other programs.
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
    // The targets live on the stack while their timers are on the heap, so each timer must be
    // released before this function returns.
    TickTarget fast;
    TickTarget slow;
    TickTarget doomed;
    auto* fastTimer = new CVSTGUITimer(&fast, 10);
    auto* slowTimer = new CVSTGUITimer(&slow, 60);
    auto* doomedTimer = new CVSTGUITimer(&doomed, 10);
    // A tick that deletes its own timer.
    doomed.onTick = [&doomedTimer] {
        // Setting the pointer to null records that the tick came and keeps a second tick from
        // releasing the timer twice.
        if (doomedTimer != nullptr) {
            doomedTimer->forget();
            doomedTimer = nullptr;
        }
    };
    TickTarget restarting;
    // Its callback switches between 12 and 10 ms on odd and even ticks, so each call brings a real
    // change of period.
    auto* restartingTimer = new CVSTGUITimer(&restarting, 10);
    // A tick that changes its own timer's period restarts it from inside the tick.
    restarting.onTick = [&restartingTimer, &restarting] { restartingTimer->setFireTime(restarting.ticks % 2 ? 12 : 10); };
    fastTimer->start();
    slowTimer->start();
    doomedTimer->start();
    restartingTimer->start();
    t.expect(Win32Timer::runningCount() == 4 && Win32Timer::windowCount() == 1, "four timers on one message window");
    // In 400 ms the periods of 10 and 60 ms allow about 40 and 6 ticks at best. The limits of 5
    // and 2 leave room for coarse or late system timers.
    HostWindow::pump(400, nullptr);
    t.expect(fast.ticks >= 5 && slow.ticks >= 2 && fast.ticks > slow.ticks, "both tick, each at its own pace",
             std::to_string(fast.ticks) + " and " + std::to_string(slow.ticks));
    t.expect(doomed.ticks == 1 && doomedTimer == nullptr, "a timer deleted by its own tick ticks no more",
             std::to_string(doomed.ticks));
    t.expect(restarting.ticks >= 5 && Win32Timer::windowCount() == 1,
             "a timer restarted by its own tick keeps ticking on the same window", std::to_string(restarting.ticks));
    restartingTimer->forget();

    HWND window = timerWindow();
    fastTimer->stop();
    // Read after stop() and before any more messages are pumped, so a later increase can only be a
    // tick that got past the stop.
    const int stoppedAt = fast.ticks;
    // A stale tick: the ids of stopped and never-used timers.
    for (WPARAM id : {WPARAM(1), WPARAM(2), WPARAM(3), WPARAM(12345)})
        PostMessageA(window, WM_TIMER, id, 0);
    // The wait also covers about two periods of the slow timer, which has to go on while the fast
    // one is stopped.
    HostWindow::pump(150, nullptr);
    t.expect(fast.ticks == stoppedAt, "a stopped timer ignores late and foreign WM_TIMER messages",
             std::to_string(fast.ticks - stoppedAt) + " more");
    t.expect(slow.ticks >= 3, "the other keeps going", std::to_string(slow.ticks));
    // These are the last two timers, the other two having been released above, so the shared
    // window must disappear with them.
    fastTimer->forget();
    slowTimer->forget();
    t.expect(Win32Timer::runningCount() == 0 && Win32Timer::windowCount() == 0 && timerWindow() == nullptr,
             "with no timer left, no timer window either");
}

// Answers the version request and gives 0 to all other opcodes, which is enough of a host to build
// the effect in-process.
intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The figure to read: full redraws of the whole editor into its GDI+ back buffer.
void reportRedraw(CheckTally& t)
{
    t.group("figures");
    // Declared before effect, so the effect is destroyed first and its editor's parent window
    // still exists.
    HostWindow host(451, 425);
    Ostin effect(quietHost);
    auto* editor = new OstinEditor(&effect);
    effect.setEditor(editor);
    // A figure, not a check: a frame that fails to open only skips it.
    if (!editor->open(host.handle()) || editor->getFrame() == nullptr) {
        std::printf("   no in-process editor: the redraw figure is skipped\n");
        return;
    }
    CFrame* frame = editor->getFrame();
    HWND window = static_cast<HWND>(host.editorWindow());
    constexpr int kRedraws = 100;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kRedraws; ++i) {
        frame->invalid();
        frame->redrawInvalid();
        // UpdateWindow paints at once instead of leaving WM_PAINT for a message loop that does not
        // run here. Without it the copy to the window would be missing from the time.
        UpdateWindow(window);  // and shown: the back buffer copied to the window
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / kRedraws;
    std::printf("   a full redraw of the editor (451 x 425, GDI+ under wine, drawn and painted): %.2f ms, mean of %d\n",
                ms, kRedraws);
    // Closing comes before the count of child windows, which must be 0 again.
    editor->close();
    t.expect(host.childCount() == 0, "closed");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string outputDir = argc > 1 ? argv[1] : ".";
    CheckTally tally;
    try {
        // Declared first in the block, so it exists for the sheet saved by checkDrawing and is
        // still alive at the session count below. That count must be 0 all the same, so this
        // object must not be among the sessions.
        GdiplusForTests pictureFiles;  // the test's own PNG writer
        checkDrawing(tally, outputDir);
        checkPictures(tally);
        checkLayers(tally);
        checkMouse(tally);
        checkTimers(tally);
        reportRedraw(tally);
        tally.group("GDI+ sessions");
        tally.expect(GdiplusSession::openCount() == 0, "every GDI+ user is gone, so GDI+ is shut down",
                     std::to_string(GdiplusSession::openCount()) + " open");
    } catch (const std::exception& e) {
        // An exception skips the remaining checks but still counts as a failure, so the closing
        // line is printed and the exit status is 1.
        tally.expect(false, "no exception", e.what());
    }
    return tally.finish();
}
