// The Windows plug-in's editor in a real Win32 window under wine: a host window gets the editor
// through effEditOpen, posted mouse messages play a user, and the host callback shows what
// arrives as automation. Screenshots are saved, and compared with the Linux offscreen picture
// of the same state when one is given.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

#include "params/ParameterLayout.h"
#include "tests/windows/CheckTally.h"
#include "tests/windows/HostWindow.h"
#include "tests/windows/PixelImage.h"
#include "tools/host/TestHost.h"

namespace {

// Used for the host windows as well as for the expected editor rectangle, so the host's client
// area and the editor should coincide exactly. If the editor's size changes, the fixed click
// positions below and in the checks need another look too.
constexpr int32_t kWidth = 451;
constexpr int32_t kHeight = 425;
constexpr int32_t kPlayParameter = 181;
// A click here flips the lower panel to its other page, and a second click is expected to bring it
// back; checkPages relies on that.
constexpr int32_t kPageSwitchX = 35;
constexpr int32_t kPageSwitchY = 340;
// Mixer column 0: its level slider spans x 113..132, y 349..406.
constexpr int32_t kLevelX = 123;
// Halfway down the slider, (349 + 406) / 2 = 377.5 rounded up, so the drags of 10 pixels, to y 368
// or 388, end inside its span.
constexpr int32_t kLevelMiddleY = 378;
constexpr float kFineFactor = 10.0f;  // the stock slider's Shift zoom

// The comparison with the Linux picture: wine's GDI+ lights whole pixels where cairo blends
// edges, so a few pixels may differ; nearly all must match closely.
constexpr int32_t kColourDistance = 24;
// The editor has 451 x 425 = 191675 pixels, so up to 5750 of them may lie further off than the
// colour distance. checkReopen writes 24 and 0.97 as literals of its own, which do not follow a
// change made here.
constexpr double kShareRequired = 0.97;

// Filled by main from the command line. An empty reference means that checkPicture skips the
// comparison.
struct Options {
    std::string dll;
    std::string outputDir = ".";
    std::string reference;  // the Linux offscreen picture of the editor just opened
};

// Four significant digits for the messages: 97.4567 becomes "97.46". The longest text this format
// can give fits easily into the 64 bytes.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Pairs one plug-in instance with the window its editor opens in. It holds references, so both
// must outlive it, and it has no destructor that closes the editor: each check closes it or leaves
// it open for the next one.
class EditorSession {
public:
    EditorSession(TestHost& testHost, HostWindow& hostWindow) : host(testHost), window(hostWindow) {}

    // Hands the host window's handle over as the parent and returns the plug-in's answer, which
    // the checks expect to be 1.
    intptr_t open() { return host.dispatch(effEditOpen, 0, 0, window.handle()); }
    void close() { host.dispatch(effEditClose); }
    void pump(int32_t ms = 60)
    {
        // Passes effEditIdle as the idle callback, the way a host's own loop would serve the
        // editor. Mouse input is posted, so its effect can be read from the records only after a
        // pump.
        HostWindow::pump(ms, [this] { host.dispatch(effEditIdle); });
    }
    void click(int32_t x, int32_t y, uint32_t keys = 0)
    {
        // Press and release are both queued before the single pump, so the editor handles them
        // back to back with no time passing for the user in between.
        window.press(x, y, keys);
        window.release(x, y, keys);
        pump();
    }
    // Automated values of one parameter since the last clear.
    std::vector<float> valuesOf(int32_t index) const
    {
        // Collected in order of arrival, so back() is the value the host heard last. An empty
        // result means the parameter was not automated at all.
        std::vector<float> values;
        for (const RecordedAutomation& a : host.automation())
            if (a.index == index)
                values.push_back(a.value);
        return values;
    }
    // Begins and ends of one parameter, in order: "be" for one gesture.
    std::string gesturesOf(int32_t index) const
    {
        // "bebe" means two separate gestures and a lone "b" one still open. The order matters,
        // since comparing with "be" also rules out an end that arrives before its begin.
        std::string gestures;
        for (const RecordedEdit& e : host.edits())
            if (e.index == index)
                gestures += e.gesture == EditGesture::Begin ? 'b' : 'e';
        return gestures;
    }
    PixelImage screenshot(const Options& options, const std::string& name)
    {
        // Gives pending timers and redraws time to run first; UpdateWindow then forces out a paint
        // that is still waiting, so the capture does not show an older state.
        pump(120);
        if (void* editor = window.editorWindow())
            UpdateWindow(static_cast<HWND>(editor));
        // Captures the host window and not the child, so an area the editor leaves uncovered shows
        // the host's own background. An empty name takes the picture without saving it, and an
        // empty picture is passed on for the caller's checks to fail on.
        PixelImage shot = PixelImage::captureWindow(window.handle());
        if (!shot.empty() && !name.empty())
            shot.savePng(options.outputDir + "\\" + name);
        return shot;
    }

    TestHost& host;
    HostWindow& window;
};

// Leaves the editor open in the host window, and the checks up to checkReopen work on that
// opening.
void checkOpen(EditorSession& s, CheckTally& t)
{
    t.group("open");
    ERect* rect = nullptr;
    // The answer and the pointer are tested before the fields are read, as the rectangle is
    // reached through a pointer the plug-in fills in.
    t.expect(s.host.dispatch(effEditGetRect, 0, 0, &rect) == 1 && rect != nullptr &&
                 rect->right - rect->left == kWidth && rect->bottom - rect->top == kHeight,
             "effEditGetRect answers 451 x 425");
    t.expect((s.host.effect()->flags & effFlagsHasEditor) != 0, "the plug-in says it has an editor");
    // Comes before the real opening, so the child count below can also reveal a window made by the
    // refused call.
    t.expect(s.host.dispatch(effEditOpen, 0, 0, nullptr) == 0, "a null parent is refused");
    t.expect(s.open() == 1, "effEditOpen into the host window");
    s.pump();
    t.expect(s.window.childCount() == 1, "one child window", std::to_string(s.window.childCount()));
    // Zeroed, so a failing GetClientRect yields 0 x 0 and fails the check. A client rectangle
    // starts at 0,0, which makes right and bottom its width and height.
    RECT client{};
    GetClientRect(static_cast<HWND>(s.window.editorWindow()), &client);
    t.expect(client.right == kWidth && client.bottom == kHeight, "the child covers 451 x 425",
             std::to_string(client.right) + " x " + std::to_string(client.bottom));
    const std::string name = HostWindow::className(s.window.editorWindow());
    // A module handle is the DLL's load address. The class name has to contain it exactly as %p
    // prints it here, so case and leading zeros count.
    char module[32];
    std::snprintf(module, sizeof module, "%p", static_cast<void*>(GetModuleHandleA("Ostin.dll")));
    t.expect(name.find(module) != std::string::npos, "the window class is named after the loaded DLL", name);
}

// Hands its screenshot back through opened. That is the untouched state checkPages and checkReopen
// compare with, so this must run before any check moves a control.
void checkPicture(EditorSession& s, const Options& options, CheckTally& t, PixelImage& opened)
{
    t.group("picture");
    opened = s.screenshot(options, "wine-editor.png");
    t.expect(opened.width() == kWidth && opened.height() == kHeight, "screenshot of the client area",
             std::to_string(opened.width()) + " x " + std::to_string(opened.height()));
    // A blank or plainly filled window has far fewer colours, so this tells a drawn editor from an
    // empty one even without a reference picture.
    t.expect(opened.distinctColours() > 100, "the editor shows its pictures",
             std::to_string(opened.distinctColours()) + " colours");
    // The point is the centre of the editor, 451 / 2 = 225 and 425 / 2 = 212.
    t.expect(!(opened.at(225, 212) == Rgb{255, 0, 255}), "the editor covers the host's magenta");
    if (options.reference.empty()) {
        std::printf("   no Linux reference picture given: comparison skipped\n");
        return;
    }
    const PixelImage reference = PixelImage::loadPng(options.reference);
    if (!t.expect(!reference.empty(), "the Linux reference picture loads", options.reference))
        return;
    // Shares are fractions from 0 to 1, hence the factors of 100 in the texts. The exact share is
    // printed for information and decides nothing.
    const double share = opened.shareWithin(reference, kColourDistance);
    const double exact = opened.shareWithin(reference, 0);
    std::printf("   against the Linux offscreen picture: %.2f %% of pixels within %d, %.2f %% exact\n", share * 100.0,
                kColourDistance, exact * 100.0);
    t.expect(share >= kShareRequired, "the wine window matches the Linux offscreen picture",
             number(share * 100.0) + " % within " + std::to_string(kColourDistance));
}

void checkPlayButton(EditorSession& s, CheckTally& t)
{
    t.group("kick button");
    // Stopped first: a kick button pressed while its value is already 1 changes nothing.
    s.host.setParameter(kPlayParameter, 0.0f);
    // Lets the editor take in the new value before the click; the records are cleared afterwards,
    // so that what follows comes from the click alone.
    s.pump();
    s.host.clearRecords();
    s.click(198, 84);
    const std::vector<float> values = s.valuesOf(kPlayParameter);
    // Exactly one change is required: a second value sent on release would fail here even if the
    // parameter still ended at 1.
    t.expect(values.size() == 1 && values[0] == 1.0f, "a click on play automates parameter 181 to 1",
             std::to_string(values.size()) + " changes");
    t.expect(s.gesturesOf(kPlayParameter) == "be", "inside one begin and end", s.gesturesOf(kPlayParameter));
    // GetCapture reports the capture of the calling thread, so this works because the editor's
    // window lives on the thread that pumps. A capture left behind would go on drawing mouse input
    // to the editor.
    t.expect(GetCapture() == nullptr, "no capture after the release");
}

// A drag of the level slider: press, move by dy (Shift with keys), release far outside the window.
float dragLevel(EditorSession& s, int32_t dy, uint32_t keys, CheckTally& t, const std::string& what)
{
    const int32_t level = ostin::mixerParameter(0, ostin::kMixerLevel);
    // Each drag starts from the middle of the range, so there is room both ways and the results
    // can be compared with one another.
    s.host.setParameter(level, 0.5f);
    s.pump();
    s.host.clearRecords();
    s.window.press(kLevelX, kLevelMiddleY, keys);
    s.pump();
    t.expect(GetCapture() == s.window.editorWindow(), what + ": the editor holds the pointer while pressed");
    const std::vector<float> pressed = s.valuesOf(level);
    // The press itself may already move the level, so the distance is measured from the last value
    // it sent: if it sent 0.52, the drag counts from 0.52, and if it sent nothing, from the 0.5
    // set above.
    const float start = pressed.empty() ? 0.5f : pressed.back();
    // Two steps, as a real drag sends several moves: for dy = -10 the pointer goes to y 373 and
    // then 368.
    s.window.move(kLevelX, kLevelMiddleY + dy / 2, keys);
    s.window.move(kLevelX, kLevelMiddleY + dy, keys);
    s.pump();
    // Read before the release, so a value sent on letting go at the far point would not count
    // towards the distance. The records still include the press, because nothing was cleared in
    // between.
    const std::vector<float> moved = s.valuesOf(level);
    s.window.release(600, -40, keys);
    s.pump();
    t.expect(s.gesturesOf(level) == "be", what + ": one gesture, ended by a release outside the window",
             s.gesturesOf(level));
    t.expect(GetCapture() == nullptr, what + ": the pointer is let go");
    return moved.empty() ? 0.0f : moved.back() - start;
}

void checkSlider(EditorSession& s, CheckTally& t)
{
    t.group("slider drags");
    const float plain = dragLevel(s, -10, 0, t, "drag");
    const float fine = dragLevel(s, -10, HostWindow::kShiftKey, t, "Shift-drag");
    t.expect(plain > 0.05f, "dragging up raises the level", number(plain));
    // fine > 0 is tested first, which keeps the division away from zero. A plain drag of 0.18
    // against a fine one of 0.018 gives 10; ratios between 9.5 and 10.5 pass.
    t.expect(fine > 0.0f && std::fabs(plain / fine - kFineFactor) < 0.5f, "Shift makes the drag fine",
             number(plain) + " against " + number(fine));
    // Window y grows downwards, so a positive dy lowers the level and the distance comes out
    // negative.
    const float down = dragLevel(s, 10, 0, t, "drag down");
    t.expect(down < -0.05f, "dragging down lowers it", number(down));
}

void checkModifierClicks(EditorSession& s, CheckTally& t)
{
    t.group("modifier clicks");
    const int32_t level = ostin::mixerParameter(0, ostin::kMixerLevel);
    // Control and Shift travel inside the mouse message as key flags. Win32 mouse messages have no
    // flag for Alt, so it is a separate field and is held down by other means.
    struct Case {
        const char* what;
        uint32_t keys;
        bool alt;
        bool resets;  // Control alone resets the slider to its default
    };
    const Case cases[] = {
        {"Ctrl-click", HostWindow::kControlKey, false, true},
        {"Ctrl+Shift-click", HostWindow::kControlKey | HostWindow::kShiftKey, false, false},
        {"Ctrl+Alt-click", HostWindow::kControlKey, true, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a reset in one case cannot hide in the next. The slider's
        // default must differ from 0.9 for a reset to be noticed.
        s.host.setParameter(level, 0.9f);
        s.pump();
        s.host.clearRecords();
        // Alt stays down until click has pumped, because the editor handles the posted press only
        // then; letting it go earlier would turn this case into a plain Ctrl-click.
        HostWindow::holdAlt(c.alt);
        s.click(kLevelX, 360, c.keys);
        HostWindow::holdAlt(false);
        const std::vector<float> values = s.valuesOf(level);
        const std::string gestures = s.gesturesOf(level);
        const bool balanced = std::count(gestures.begin(), gestures.end(), 'b') ==
                              std::count(gestures.begin(), gestures.end(), 'e');
        // A reset is one single change away from 0.9 inside one gesture. One value of 0.8 with
        // "be" counts as a reset; no values at all, or several, do not.
        const bool reset = !values.empty() && values.back() != 0.9f && values.size() == 1 && gestures == "be";
        t.expect(balanced, std::string(c.what) + ": gestures balanced", gestures);
        t.expect(reset == c.resets, std::string(c.what) + (c.resets ? " resets the level" : " does not reset it"),
                 std::to_string(values.size()) + " changes, last " + (values.empty() ? "-" : number(values.back())));
    }
}

void checkWheel(EditorSession& s, CheckTally& t)
{
    t.group("wheel");
    const int32_t level = ostin::mixerParameter(0, ostin::kMixerLevel);
    float steps[2] = {0.0f, 0.0f};
    // The loop index picks both the key state and the result slot: steps[0] is the plain notch and
    // steps[1] the one with Shift. Both start from 0.5, so each value is a step from the same
    // place.
    for (int fine = 0; fine < 2; ++fine) {
        s.host.setParameter(level, 0.5f);
        s.pump();
        s.host.clearRecords();
        s.window.wheel(kLevelX, kLevelMiddleY, 1, fine ? uint32_t(HostWindow::kShiftKey) : 0u);
        s.pump();
        const std::vector<float> values = s.valuesOf(level);
        steps[fine] = values.empty() ? 0.0f : values.back() - 0.5f;
        t.expect(s.gesturesOf(level) == "be", fine ? "a Shift-wheel notch is one gesture" : "a notch is one gesture",
                 s.gesturesOf(level));
    }
    // The tolerance takes up float rounding, since 0.6f - 0.5f is not exactly 0.1f.
    t.expect(std::fabs(steps[0] - 0.1f) < 1e-4f, "a notch over the slider raises it by 0.1", number(steps[0]));
    t.expect(std::fabs(steps[1] - 0.01f) < 1e-4f, "with Shift by 0.01", number(steps[1]));
    s.host.clearRecords();
    s.window.wheel(300, 200, 1);  // over the background
    s.pump();
    // Looks at the whole record and not just the level, so a notch that reached some other
    // parameter would be caught too.
    t.expect(s.host.automation().empty(), "a notch where no control lies changes nothing");
}

void checkPages(EditorSession& s, const Options& options, CheckTally& t, const PixelImage& opened)
{
    t.group("page switch");
    s.host.clearRecords();
    s.click(kPageSwitchX, kPageSwitchY);
    const PixelImage delay = s.screenshot(options, "wine-editor-delay-page.png");
    t.expect(s.host.automation().empty(), "the page switch automates nothing");
    // At least 1917 of the 191675 pixels must differ. The level slider, moved since the first
    // picture, covers 20 x 58 = 1160, so its change alone cannot pass for another page.
    t.expect(delay.shareWithin(opened, 0) < 0.99, "the lower panel shows another page");
    // Back to the first page: the later pictures are compared with ones taken there, and this
    // second click is what makes them comparable.
    s.click(kPageSwitchX, kPageSwitchY);
}

void checkReopen(EditorSession& s, const Options& options, CheckTally& t, const PixelImage& opened)
{
    t.group("close and reopen");
    const int32_t level = ostin::mixerParameter(0, ostin::kMixerLevel);
    s.host.setParameter(level, s.host.getParameter(level));
    // The drags before moved voice 0's level: the reopened window must show the state it closed on.
    const PixelImage beforeClose = s.screenshot(options, "wine-editor-before-close.png");
    // Kept before closing, since afterwards the host window has no child left to ask for.
    HWND closed = static_cast<HWND>(s.window.editorWindow());
    s.close();
    // Late messages for the window that went: a redraw tick, a paint, a press.
    PostMessageA(closed, WM_TIMER, 1, 0);
    PostMessageA(closed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(198, 84));
    // An idle call with no editor open, as a host may still send one after closing.
    s.host.dispatch(effEditIdle);
    s.pump();
    t.expect(s.window.childCount() == 0 && !IsWindow(closed), "closing removes the window");
    s.close();
    t.expect(s.window.childCount() == 0, "a second close is harmless");
    // Evaluated left to right, so the second open is sent while the first window exists. It must
    // also answer 1, and the count below shows that it did not add a window.
    t.expect(s.open() == 1 && s.open() == 1, "opening twice");
    s.pump();
    t.expect(s.window.childCount() == 1, "leaves one window", std::to_string(s.window.childCount()));
    // The click needs a value of 0 to change. It brings the parameter back to 1, where
    // checkPlayButton left it, so the picture below can be compared with the one taken before
    // closing.
    s.host.setParameter(kPlayParameter, 0.0f);
    s.pump();
    s.host.clearRecords();
    s.click(198, 84);
    t.expect(s.valuesOf(kPlayParameter).size() == 1, "the reopened editor takes clicks");
    // A new window's neurons start fully flashed and fade within 400 ms.
    s.pump(500);
    const PixelImage reopened = s.screenshot(options, "wine-editor-reopened.png");
    t.expect(reopened.shareWithin(beforeClose, 0) > 0.99, "and looks as it did when it closed",
             number(reopened.shareWithin(beforeClose, 0) * 100.0) + " % of pixels alike");
    t.expect(reopened.shareWithin(opened, 24) > 0.97, "and as the first opening, but for the moved level",
             number(reopened.shareWithin(opened, 24) * 100.0) + " % of pixels within 24");
}

// Two instances with their editors open at once: each window talks to its own instance only.
void checkTwoInstances(EditorSession& s, const Options& options, CheckTally& t)
{
    t.group("two instances");
    TestHost otherHost;
    if (!t.expect(otherHost.load(options.dll), "a second instance", otherHost.error()))
        return;
    otherHost.open();
    HostWindow otherWindow(kWidth, kHeight);
    EditorSession other(otherHost, otherWindow);
    t.expect(other.open() == 1 && otherWindow.childCount() == 1, "opens its editor beside the first");
    // Loading the same DLL path twice in one process gives one module, and the class name carries
    // the module's address, so the names must agree.
    t.expect(HostWindow::className(otherWindow.editorWindow()) == HostWindow::className(s.window.editorWindow()),
             "both windows of one window class");
    // Both instances are set to 0 and cleared, so a click that went to the wrong one would show up
    // there as a change.
    for (TestHost* h : {&s.host, &otherHost}) {
        h->setParameter(kPlayParameter, 0.0f);
        h->clearRecords();
    }
    other.pump();
    other.click(198, 84);
    t.expect(other.valuesOf(kPlayParameter).size() == 1 && s.valuesOf(kPlayParameter).empty(),
             "a click in the second window reaches the second instance only");
    other.close();
    otherHost.close();
    s.pump();
    s.host.clearRecords();
    // The first instance still has its parameter at 0 from the loop above, so this click has
    // something to change.
    s.click(198, 84);
    t.expect(s.valuesOf(kPlayParameter).size() == 1, "the first still works after the second went");
}

// One snapshot of what the process holds. Fields stay 0 where a query fails.
struct Resources {
    DWORD gdi = 0;
    DWORD user = 0;
    SIZE_T privateBytes = 0;
    int32_t windows = 0;
};

// Where GetGuiResources is a stub (wine), the live GDI objects counted one by one: wine takes a
// handle with a zero upper word for the object in that table slot.
DWORD probeGdiObjects()
{
    DWORD count = 0;
    // Tries 4, 8, up to 0xFFFC, 16383 values in all. GetObjectType answers 0 for a value that is
    // no object, so the comparison adds 1 for each live one.
    for (uintptr_t low = 4; low < 0x10000; low += 4)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(low)) != 0;
    return count;
}

Resources resourcesNow()
{
    Resources r;
    r.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // A count of 0 is taken as a sign of the stub. Both snapshots in checkCycles take the same
    // route, which keeps their difference meaningful.
    if (r.gdi == 0)
        r.gdi = probeGdiObjects();
    r.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    // The extended structure begins with the fields of the plain one, and the size passed tells
    // the function which of the two it fills; hence the cast.
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        r.privateBytes = std::max(memory.PrivateUsage, memory.PagefileUsage);
    r.windows = HostWindow::threadWindowCount();
    return r;
}

void checkCycles(EditorSession& s, CheckTally& t)
{
    t.group("100 open and close cycles");
    constexpr int kCycles = 100;
    // Both snapshots are taken with the editor closed, so its own window and pictures appear in
    // neither.
    s.close();
    s.pump();
    // A few cycles first, as the counted ones, so lazily made things (classes, caches, the
    // timers' message window) exist before counting.
    for (int i = 0; i < 3; ++i) {
        s.open();
        s.pump(20);
        HostWindow::pump(0, [&] { s.host.dispatch(effEditIdle); });
        s.close();
    }
    s.pump();
    const Resources before = resourcesNow();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kCycles; ++i) {
        s.open();
        HostWindow::pump(0, [&] { s.host.dispatch(effEditIdle); });
        s.close();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Lets the messages left over from the last close run out before counting, as was done before
    // the first snapshot.
    s.pump();
    const Resources after = resourcesNow();
    std::printf("   %d cycles in %.0f ms (%.2f ms per open and close)\n", kCycles, ms, ms / kCycles);
    std::printf("   GDI objects %lu -> %lu (GetGuiResources%s), USER objects %lu -> %lu, committed memory %.1f -> %.1f MB, windows %d -> %d\n",
                static_cast<unsigned long>(before.gdi), static_cast<unsigned long>(after.gdi),
                GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) == 0 ? " a stub: counted by handle" : "",
                static_cast<unsigned long>(before.user), static_cast<unsigned long>(after.user),
                double(before.privateBytes) / 1048576.0, double(after.privateBytes) / 1048576.0, before.windows,
                after.windows);
    // Guards the comparison below: if no object could be counted, it would hold whatever the
    // cycles left behind.
    t.expect(before.gdi > 0, "GDI objects can be counted", std::to_string(before.gdi));
    // Counting by handle sees an object or two that wine or GDI+ keep for a while now and then;
    // one left behind per cycle would add a hundred.
    constexpr DWORD kCountNoise = 2;
    // With 40 objects before, 42 pass and 140, one more per cycle, fail.
    t.expect(after.gdi <= before.gdi + kCountNoise && after.user <= before.user + kCountNoise,
             "no GDI or USER object left behind per cycle");
    // A back buffer alone is 0.75 MB: leaking one per cycle would add 75 MB.
    t.expect(after.privateBytes <= before.privateBytes + 8u * 1048576u, "memory does not grow with the cycles",
             number(double(after.privateBytes - std::min(after.privateBytes, before.privateBytes)) / 1048576.0) + " MB more");
    t.expect(after.windows == before.windows && s.window.childCount() == 0, "no window left behind");
    t.expect(s.open() == 1, "the editor still opens");
    s.pump();
    t.expect(s.window.childCount() == 1, "with its window");
}

void checkBadParents(EditorSession& s, CheckTally& t)
{
    t.group("bad and lost parents");
    s.close();
    const int32_t windowsBefore = HostWindow::threadWindowCount();
    // An invented handle value, and a real window that was not created by this program. The answer
    // to the opening is not tested; what counts is that no window stays on this thread.
    for (void* parent : {reinterpret_cast<void*>(uintptr_t(0x7ff1234)), static_cast<void*>(GetDesktopWindow())}) {
        s.host.dispatch(effEditOpen, 0, 0, parent);
        s.pump();
        s.close();
    }
    t.expect(HostWindow::threadWindowCount() == windowsBefore, "a parent that is no window of ours gets no child",
             std::to_string(HostWindow::threadWindowCount() - windowsBefore) + " more");
    {
        HostWindow doomed(kWidth, kHeight);
        s.host.dispatch(effEditOpen, 0, 0, doomed.handle());
        s.pump();
        // Taken while the parent still exists: destroying a window destroys its children, and the
        // message below is meant for exactly that dead handle.
        HWND orphan = static_cast<HWND>(doomed.editorWindow());
        doomed.destroy();
        PostMessageA(orphan, WM_TIMER, 1, 0);
        s.pump();  // idles the editor whose window went with its parent
        s.close();
        s.pump();
    }
    // Reaching this line is the result, as a crash in the block above would have ended the program
    // first.
    t.expect(true, "the parent destroyed before close: no crash");
    t.expect(s.open() == 1, "the editor opens again afterwards");
    s.pump();
    t.expect(s.window.childCount() == 1, "into the host window");
    s.close();
}

// The figure to read: open, draw and show the editor, and one full-window repaint.
void reportTimings(EditorSession& s)
{
    s.close();
    s.pump();
    constexpr int kRounds = 50;
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        s.open();
        // Forces the first paint at once. Without it the window would be closed with its paint
        // still pending, and the figure would leave painting out.
        UpdateWindow(static_cast<HWND>(s.window.editorWindow()));
        s.close();
    }
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / kRounds;
    s.open();
    s.pump();
    HWND editor = static_cast<HWND>(s.window.editorWindow());
    constexpr int kPaints = 100;
    started = std::chrono::steady_clock::now();
    for (int i = 0; i < kPaints; ++i) {
        // UpdateWindow sends WM_PAINT only if some area is invalid, so each round has to
        // invalidate first. FALSE leaves out erasing the background.
        InvalidateRect(editor, nullptr, FALSE);
        UpdateWindow(editor);
    }
    const double paintMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / kPaints;
    std::printf("   figures: open with a full redraw and paint %.2f ms; a whole-window WM_PAINT from the back buffer "
                "%.3f ms\n",
                openMs, paintMs);
}

// With the DLL unloaded its window class is gone and its name free again.
void checkUnload(const Options& options, CheckTally& t)
{
    t.group("unload");
    // Both are declared outside the block because they are needed after the host in it has been
    // destroyed and its DLL released.
    std::string name;
    HMODULE module = nullptr;
    {
        HostWindow window(kWidth, kHeight);
        TestHost host;
        if (!t.expect(host.load(options.dll), "a fresh load", host.error()))
            return;
        host.open();
        host.dispatch(effEditOpen, 0, 0, window.handle());
        name = HostWindow::className(window.editorWindow());
        // GetModuleHandleA does not raise the module's reference count, so asking for the handle
        // does not keep the DLL loaded.
        module = GetModuleHandleA("Ostin.dll");
        host.close();  // effClose with the editor open
        t.expect(window.childCount() == 0, "effClose with the editor open removes its window");
    }
    // Holds only if no other host in the process still has the DLL loaded, which is why run ends
    // the block with its own hosts before calling this.
    t.expect(GetModuleHandleA("Ostin.dll") == nullptr, "the DLL is unloaded");
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    // The old handle now serves just as the key of the lookup. An empty name would make the lookup
    // fail and look like success, so it is ruled out first.
    t.expect(!name.empty() && GetClassInfoExA(module, name.c_str(), &info) == 0, "its window class is unregistered",
             name);
    WNDCLASSEXA again{};
    again.cbSize = sizeof again;
    again.lpfnWndProc = DefWindowProcA;
    again.hInstance = GetModuleHandleA(nullptr);
    again.lpszClassName = name.c_str();
    const bool registrable = RegisterClassExA(&again) != 0;
    t.expect(registrable, "and its name can be registered again");
    if (registrable)
        UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
}

// The least a host can be: it answers the version question and gives 0 to everything else, so no
// automation is recorded through it.
intptr_t VSTCALLBACK bareHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// A host that unloads the DLL with the editor still open: the window stays as a blank area.
void checkUnloadWhileOpen(const Options& options, CheckTally& t)
{
    t.group("unload while open");
    HostWindow window(kWidth, kHeight);
    HMODULE module = LoadLibraryA(options.dll.c_str());
    if (!t.expect(module != nullptr, "loads"))
        return;
    // Goes through void* because some compilers warn about a direct cast between unrelated
    // function pointer types. A missing entry leaves effect null, which fails the check at the
    // end.
    auto entry = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")));
    AEffect* effect = entry != nullptr ? entry(bareHost) : nullptr;
    if (effect != nullptr) {
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, effEditOpen, 0, 0, window.handle(), 0.0f);
    }
    HostWindow::pump(60, nullptr);
    // Taken before the unload, and used afterwards to reach the window that remains.
    HWND editor = static_cast<HWND>(window.editorWindow());
    // Comes without effEditClose or effClose. From here on effect may be compared with null but
    // not dereferenced.
    FreeLibrary(module);
    // Once the DLL is unmapped, a window procedure inside it can no longer be called. Press, move,
    // release, timer and paint are all sent to show that the window does not lead there.
    PostMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(198, 84));
    PostMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 90));
    PostMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(200, 90));
    PostMessageA(editor, WM_TIMER, 1, 0);
    InvalidateRect(editor, nullptr, FALSE);
    HostWindow::pump(100, nullptr);
    window.destroy();
    HostWindow::pump(20, nullptr);
    t.expect(effect != nullptr && editor != nullptr, "messages to the orphaned window after unload: no crash");
}

void run(const Options& options, CheckTally& t)
{
    // Declared first so that it is destroyed last, after the pictures made in the block below.
    GdiplusForTests gdiplus;
    t.group("load");
    if (!t.expect(gdiplus.ok(), "the test's own GDI+ starts"))
        return;
    {
        TestHost host;
        if (!t.expect(host.load(options.dll), "VSTPluginMain of " + options.dll, host.error()))
            return;
        host.open();
        HostWindow window(kWidth, kHeight);
        if (!t.expect(window.handle() != nullptr, "a host window"))
            return;
        // Comes after the host and window it refers to, so it goes before them when the block
        // ends.
        EditorSession session(host, window);
        {
            // A separate instance, so the close without an open does not touch the one the
            // following checks use.
            TestHost other;
            other.load(options.dll);
            other.open();
            t.group("close without open");
            other.dispatch(effEditClose);
            t.expect(true, "effEditClose on an instance that never opened its editor");
        }
        // The order matters from here: checkOpen opens the editor, checkPicture records it
        // untouched, the input checks then move controls, and the checks that close and reopen it
        // come last.
        checkOpen(session, t);
        PixelImage opened;
        checkPicture(session, options, t, opened);
        checkPlayButton(session, t);
        checkSlider(session, t);
        checkModifierClicks(session, t);
        checkWheel(session, t);
        checkPages(session, options, t, opened);
        checkReopen(session, options, t, opened);
        session.screenshot(options, "wine-editor-after-input.png");
        checkTwoInstances(session, options, t);
        checkCycles(session, t);
        checkBadParents(session, t);
        t.group("figures");
        reportTimings(session);
        session.close();
    }
    checkUnload(options, t);
    checkUnloadWhileOpen(options, t);
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong number of arguments ends with 2, before any check has run. argc can be 0, so the
    // usage text has a name to fall back on.
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s Ostin.dll [output-folder [linux-reference.png]]\n",
                     argc > 0 ? argv[0] : "OstinEditorWine");
        return 2;
    }
    Options options;
    options.dll = argv[1];
    if (argc > 2)
        options.outputDir = argv[2];
    if (argc > 3)
        options.reference = argv[3];
    CheckTally tally;
    try {
        run(options, tally);
    } catch (const std::exception& e) {
        // Turns the exception into a failed check, so the tally is still finished and its result
        // returned; the checks after the throw are not run.
        tally.expect(false, "no exception", e.what());
    }
    return tally.finish();
}
