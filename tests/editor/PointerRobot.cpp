// XTest input for the window tests.
#include "tests/editor/PointerRobot.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace {

// Sends synthetic input to an X server through XTest. Moves, presses and keys each end in flush(),
// which waits for the server and then gives the callback its turn; drag() and click() are built
// from these steps. The stored x and y are the last target sent, from which drag() works out its
// next step. Check usable() first, since the input methods pass the display on without testing it.
KeySym symbolOf(PointerRobot::Key key)
{
    switch (key) {
    case PointerRobot::Shift: return XK_Shift_L;
    case PointerRobot::Control: return XK_Control_L;
    case PointerRobot::Alt: return XK_Alt_L;
    }
    return XK_Shift_L;
}

}  // namespace

PointerRobot::PointerRobot()
{
    display = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The null check comes first so that the extension query never runs without a connection.
    extension = display != nullptr && XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

PointerRobot::~PointerRobot()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void PointerRobot::flush()
{
    // Waits until the server has handled the request, so the input exists before the callback
    // runs. False keeps events already queued.
    XSync(display, False);
    if (between)
        between();
}

void PointerRobot::moveTo(int32_t toX, int32_t toY)
{
    x = toX;
    y = toY;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    flush();
}

void PointerRobot::press(int button)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    flush();
}

void PointerRobot::release(int button)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    flush();
}

void PointerRobot::keyDown(Key key)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbolOf(key)), True, CurrentTime);
    flush();
}

void PointerRobot::keyUp(Key key)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbolOf(key)), False, CurrentTime);
    flush();
}

void PointerRobot::wheel(int notches)
{
    // X reports the wheel as buttons 4 and 5. wheel(-2) clicks button 5 twice, and 0 sends
    // nothing.
    const unsigned button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        flush();
    }
}

void PointerRobot::drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int button)
{
    moveTo(fromX, fromY);
    press(button);
    // From (0, 0) to (3, 1) this visits (1, 1), (2, 1) and (3, 1).
    while (x != toX || y != toY)
        moveTo(x + (toX > x) - (toX < x), y + (toY > y) - (toY < y));
    release(button);
}

void PointerRobot::click(int32_t atX, int32_t atY, int button)
{
    moveTo(atX, atY);
    press(button);
    release(button);
}

CPoint PointerRobot::position() const
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return CPoint(rootX, rootY);
}
