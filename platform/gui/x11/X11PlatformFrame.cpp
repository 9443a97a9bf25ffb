// The X11 backend. Our own display connection keeps the host's event queue untouched; the
// back buffer is a pixmap set as the window's background, so the server repaints exposed
// parts by itself and the window shows the last drawing even when the host never idles.
#include "platform/gui/x11/X11PlatformFrame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"
#include "platform/gui/linux/TimerPump.h"
#include "platform/gui/x11/X11ErrorTrap.h"

namespace {

// Translates X's modifier and button mask into the frame's flags. In a button event the mask holds
// the state just before that event: a left press with Shift down arrives as ShiftMask alone and
// gives kShift, so handle() ORs in the pressed button itself.
int32_t buttonsFromState(unsigned int state)
{
    int32_t buttons = 0;
    if (state & Button1Mask)
        buttons |= kLButton;
    if (state & Button2Mask)
        buttons |= kMButton;
    if (state & Button3Mask)
        buttons |= kRButton;
    if (state & ShiftMask)
        buttons |= kShift;
    if (state & ControlMask)
        buttons |= kControl;
    if (state & Mod1Mask)
        buttons |= kAlt;
    return buttons;
}

// Gives 0 for a button the frame does not know, wheel buttons 4 and 5 included. Callers use the 0
// to drop the event, so the release that follows each wheel notch never becomes a mouse-up.
int32_t buttonBit(unsigned int button)
{
    switch (button) {
    case Button1: return kLButton;
    case Button2: return kMButton;
    case Button3: return kRButton;
    default: return 0;
    }
}

}  // namespace

// Holds everything tied to the connection. After a failed open() or closeDisplay(), display and
// backBuffer are null, and the outer methods test for that instead of reporting an error.
struct X11PlatformFrame::Impl {
    explicit Impl(CFrame& owner) : frame(owner) {}

    bool open(Window parent, int32_t width, int32_t height);
    void closeDisplay();
    void handle(const XEvent& event);
    void checkErrors();
    void copyToPixmap(const std::vector<CRect>& areas);
    bool putImage(const std::vector<CRect>& areas);

    CFrame& frame;
    // Null means there is no frame on the server. The window can die earlier while the connection
    // stays open, which windowAlive tracks separately.
    Display* display = nullptr;
    Window window = 0;
    Pixmap pixmap = 0;
    GC pixmapGc = nullptr;
    Visual* visual = nullptr;
    // The back buffer's pixels go to the pixmap as they are when the visual is 24-bit
    // TrueColor in the image's byte order; other visuals go through cairo's conversion.
    bool directCopy = false;
    cairo_surface_t* pixmapSurface = nullptr;
    std::unique_ptr<COffscreenContext> backBuffer;
    // Set at the end of open(). Cleared by DestroyNotify, by a failed query in checkErrors(), or
    // by closeDisplay(), so between pumps it may lag behind the server.
    bool windowAlive = false;
    bool pointerHidden = false;
    bool shown = false;  // the first picture has reached the server
    // Error count already dealt with; checkErrors() asks the server about the window only when the
    // trap's count differs from this.
    uint32_t errorsSeen = 0;
};

// On false, whatever was already created stays in the members, and the caller must run
// closeDisplay() to release it.
bool X11PlatformFrame::Impl::open(Window parent, int32_t width, int32_t height)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // Must come before the first request that names the parent: a stale id raises BadWindow, and
    // Xlib's default handler would end the host process.
    X11ErrorTrap::attach(display);

    XWindowAttributes parentAttributes{};
    if (parent == 0 || XGetWindowAttributes(display, parent, &parentAttributes) == 0)
        return false;

    XSetWindowAttributes attributes{};
    // StructureNotifyMask is what delivers the DestroyNotify that handle() relies on. Expose is
    // not selected because the background pixmap does the repainting.
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask, &attributes);
    // The window copies its depth from the parent, and a background pixmap must have the same
    // depth as its window, so the parent's depth is used here rather than the screen's default.
    pixmap = XCreatePixmap(display, parent, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           static_cast<unsigned>(parentAttributes.depth));
    // A new pixmap has undefined contents; filling it with black before it becomes the background
    // keeps garbage off the screen until the first endDraw().
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XSetWindowBackgroundPixmap(display, window, pixmap);
    XMapWindow(display, window);
    // Requests are only queued and their errors arrive later. The round trip brings in any error
    // from the calls above, so the count read next covers them all.
    XSync(display, False);
    errorsSeen = X11ErrorTrap::errorCount(display);
    if (errorsSeen != 0)
        return false;

    visual = parentAttributes.visual;
    // The masks describe pixels of the form 0xRRGGBB: pure red must be 0xff0000. A 16-bit visual,
    // or a server that wants the high byte first, fails the test and takes the cairo path in
    // copyToPixmap().
    directCopy = parentAttributes.depth == 24 && visual != nullptr && visual->red_mask == 0xff0000 &&
                 visual->green_mask == 0xff00 && visual->blue_mask == 0xff && ImageByteOrder(display) == LSBFirst;
    pixmapGc = XCreateGC(display, pixmap, 0, nullptr);
    pixmapSurface = cairo_xlib_surface_create(display, pixmap, parentAttributes.visual, width, height);
    backBuffer = std::make_unique<COffscreenContext>(width, height);
    windowAlive = true;
    return true;
}

// Safe to repeat: after a failed constructor the destructor calls it again, and the null display
// ends it at once. The cairo surface and the GC are released first because they need the open
// connection.
void X11PlatformFrame::Impl::closeDisplay()
{
    if (display == nullptr)
        return;
    // The server shows a hidden pointer again when our connection closes; say so anyway.
    if (pointerHidden && windowAlive)
        XFixesShowCursor(display, window);
    pointerHidden = false;
    backBuffer.reset();
    if (pixmapSurface != nullptr)
        cairo_surface_destroy(pixmapSurface);
    pixmapSurface = nullptr;
    if (pixmapGc != nullptr)
        XFreeGC(display, pixmapGc);
    pixmapGc = nullptr;
    // A window destroyed with its parent is not destroyed again; any error here is trapped.
    if (window != 0 && windowAlive)
        XDestroyWindow(display, window);
    if (pixmap != 0)
        XFreePixmap(display, pixmap);
    // Forces errors from the requests above to arrive while the trap still counts them. For the
    // same reason detach() comes after XCloseDisplay(), which can still report errors; by then the
    // pointer serves only as the key to the trap's slot.
    XSync(display, False);
    Display* closing = display;
    display = nullptr;
    XCloseDisplay(closing);
    X11ErrorTrap::detach(closing);
    windowAlive = false;
}

// Catches a lost window whose DestroyNotify was not seen. Without a new error it costs no round
// trip.
void X11PlatformFrame::Impl::checkErrors()
{
    const uint32_t errors = X11ErrorTrap::errorCount(display);
    if (errors == errorsSeen || !windowAlive)
        return;
    errorsSeen = errors;
    // An error usually means the window went with its parent: ask the server.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        windowAlive = false;
    // Read again because the query can add errors of its own: with 0 seen and 1 counted, a failed
    // query raises the count to 2, and 2 is what must be remembered.
    errorsSeen = X11ErrorTrap::errorCount(display);
}

void X11PlatformFrame::Impl::handle(const XEvent& event)
{
    switch (event.type) {
    case ButtonPress: {
        const XButtonEvent& b = event.xbutton;
        const CPoint where(b.x, b.y);
        // X reports the wheel as presses of buttons 4 and 5, so one notch is one press: +1 for
        // button 4, -1 for button 5.
        if (b.button == Button4 || b.button == Button5) {
            frame.onWheel(where, b.button == Button4 ? 1.0f : -1.0f, buttonsFromState(b.state));
        } else if (const int32_t bit = buttonBit(b.button)) {
            frame.onMouseDown(where, buttonsFromState(b.state) | bit);
        }
        break;
    }
    case ButtonRelease: {
        const XButtonEvent& b = event.xbutton;
        if (const int32_t bit = buttonBit(b.button))
            frame.onMouseUp(CPoint(b.x, b.y), buttonsFromState(b.state) | bit);
        break;
    }
    case MotionNotify:
        frame.onMouseMoved(CPoint(event.xmotion.x, event.xmotion.y), buttonsFromState(event.xmotion.state));
        break;
    case DestroyNotify:
        // The window id is compared so that only the end of our own window clears the flag.
        if (event.xdestroywindow.window == window)
            windowAlive = false;
        break;
    default:
        break;
    }
}

// XPutImage straight from the back buffer's memory: no conversion, and none of the per-copy
// state cairo's xlib backend keeps (it leaked a little on every copy after the first).
bool X11PlatformFrame::Impl::putImage(const std::vector<CRect>& areas)
{
    cairo_surface_t* image = backBuffer->getImageSurface();
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    // Wraps the back buffer's memory without copying it. The stride is passed on because rows may
    // be padded beyond the visible width.
    XImage* picture = XCreateImage(display, visual, 24, ZPixmap, 0,
                                   reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                   cairo_image_surface_get_stride(image));
    if (picture == nullptr)
        return false;
    for (const CRect& area : areas)
        XPutImage(display, pixmap, pixmapGc, picture, area.left, area.top, area.left, area.top,
                  static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
    // The pixels belong to the back buffer.
    picture->data = nullptr;
    // XDestroyImage() also frees the data pointer, so without the reset above it would free memory
    // that cairo owns.
    XDestroyImage(picture);
    return true;
}

// Brings the listed areas of the pixmap up to date with the back buffer. The cairo path serves
// visuals without directCopy and also the case where putImage() could not create its XImage.
void X11PlatformFrame::Impl::copyToPixmap(const std::vector<CRect>& areas)
{
    backBuffer->flush();
    if (directCopy && putImage(areas))
        return;
    cairo_t* cr = cairo_create(pixmapSurface);
    // SOURCE replaces the old pixels; the default operator would blend translucent ones over the
    // previous picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backBuffer->getImageSurface(), 0, 0);
    for (const CRect& area : areas)
        cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pixmapSurface);
}

X11PlatformFrame::X11PlatformFrame(CFrame& frame, uintptr_t parentWindow, const CRect& size)
    : impl(std::make_unique<Impl>(frame))
{
    if (size.isEmpty() || !impl->open(static_cast<Window>(parentWindow), size.width(), size.height()))
        impl->closeDisplay();
}

X11PlatformFrame::~X11PlatformFrame() { impl->closeDisplay(); }

// Timers fire even when the frame has no display, so a failed open does not stop them.
void X11PlatformFrame::pumpEvents()
{
    if (impl->display != nullptr) {
        // XPending() does not block, and XNextEvent() is reached only with an event waiting, so an
        // empty queue never stalls the caller.
        while (impl->display != nullptr && XPending(impl->display) > 0) {
            XEvent event;
            XNextEvent(impl->display, &event);
            impl->handle(event);
        }
        impl->checkErrors();
    }
    TimerPump::fireDue(TimerPump::Clock::now());
}

// Null when opening failed, so the caller must check before drawing.
CDrawContext* X11PlatformFrame::beginDraw() { return impl->backBuffer.get(); }

// The pixmap is updated first, since XClearArea() then repaints the window from it. With the
// window gone the pixmap is still kept current. False asks for no Expose events.
void X11PlatformFrame::endDraw(const std::vector<CRect>& updated)
{
    if (impl->display == nullptr || impl->backBuffer == nullptr)
        return;
    impl->copyToPixmap(updated);
    if (impl->windowAlive) {
        for (const CRect& area : updated)
            XClearArea(impl->display, impl->window, area.left, area.top, static_cast<unsigned>(area.width()),
                       static_cast<unsigned>(area.height()), False);
    }
    // The first picture is waited for, so that the window shows it when the editor's opening
    // returns, before any request the host sends on its own connection; later ones just go.
    if (impl->shown) {
        XFlush(impl->display);
    } else {
        XSync(impl->display, False);
        impl->shown = true;
    }
}

bool X11PlatformFrame::hasLiveWindow() const { return impl->windowAlive; }

uintptr_t X11PlatformFrame::getWindowId() const
{
    return impl->windowAlive ? static_cast<uintptr_t>(impl->window) : 0;
}

// Uses root window coordinates, the same space setPointerPosition() takes. On failure, including a
// pointer on another screen, screen is left unchanged.
bool X11PlatformFrame::getPointerPosition(CPoint& screen)
{
    if (impl->display == nullptr)
        return false;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(impl->display, DefaultRootWindow(impl->display), &root, &child, &rootX, &rootY, &x, &y,
                       &mask))
        return false;
    screen = CPoint(rootX, rootY);
    return true;
}

void X11PlatformFrame::setPointerPosition(const CPoint& screen)
{
    if (impl->display == nullptr)
        return;
    // With None as the source the pointer moves wherever it is now, and the root as destination
    // makes the coordinates absolute.
    XWarpPointer(impl->display, None, DefaultRootWindow(impl->display), 0, 0, 0, 0, screen.h, screen.v);
    XFlush(impl->display);
}

void X11PlatformFrame::setPointerHidden(bool hidden)
{
    // Ignoring a repeated value keeps hide and show requests paired; the server answers a show
    // without an earlier hide with an error.
    if (impl->display == nullptr || !impl->windowAlive || hidden == impl->pointerHidden)
        return;
    impl->pointerHidden = hidden;
    if (hidden)
        XFixesHideCursor(impl->display, impl->window);
    else
        XFixesShowCursor(impl->display, impl->window);
    // Sends the request now; otherwise it could sit in Xlib's buffer until the next pump or draw.
    XFlush(impl->display);
}
