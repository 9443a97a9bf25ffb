// The host's X11 connection of the window tests.
#include "tests/editor/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <set>

namespace {

// The code plays the host's part on its own X connection: it makes a magenta parent window, lists
// and clicks the windows placed in it, and reads its pixels back. Xlib queues requests, so XSync
// is used to have the server carry them out and to bring pending errors to the handler. Only sync
// and the destructor check that the display opened, so callers test connected() before using the
// rest. The error count is shared by the whole process, as Xlib's handler is, and is therefore
// compared before and after a test.
int errorCount = 0;

// Xlib ignores the returned value; its default handler would end the process on such an error.
int countError(Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}

// The value of one colour channel from a pixel, scaled to 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    // The loop below looks for the lowest set bit and would find none in an empty mask.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // With mask 0xf800 the shift is 11 and max is 31, so a channel value of 31 gives 255 and 16
    // gives 131.
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

HostWindow::HostWindow()
{
    display = XOpenDisplay(nullptr);
    XSetErrorHandler(countError);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    destroyParent();
    XCloseDisplay(display);
}

int HostWindow::errors() { return errorCount; }

void HostWindow::sync()
{
    if (display != nullptr)
        XSync(display, False);
}

void HostWindow::createParent(int32_t width, int32_t height)
{
    destroyParent();
    const int screen = DefaultScreen(display);
    const unsigned long magenta = 0xff00ff;
    // The server itself paints the background colour, so magenta shows wherever no child covers
    // the parent, without any drawing here.
    parentWindow = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width), unsigned(height), 0,
                                       BlackPixel(display, screen), magenta);
    parentWidth = width;
    parentHeight = height;
    XMapWindow(display, parentWindow);
    XSync(display, False);
}

void HostWindow::destroyParent()
{
    if (parentWindow == 0)
        return;
    // This destroys the child windows too, so an editor still open in the parent loses its window.
    // Zeroing the handle afterwards makes a second call do nothing.
    XDestroyWindow(display, parentWindow);
    XSync(display, False);
    parentWindow = 0;
}

std::vector<uintptr_t> HostWindow::children()
{
    std::vector<uintptr_t> out;
    Window root = 0, parentOfParent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    XSync(display, False);
    // XQueryTree returns zero on failure. The list belongs to the caller and is null when there
    // are no children.
    if (parentWindow != 0 && XQueryTree(display, parentWindow, &root, &parentOfParent, &list, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i)
            out.push_back(list[i]);
        if (list != nullptr)
            XFree(list);
    }
    return out;
}

bool HostWindow::clickChild(int32_t x, int32_t y)
{
    const std::vector<uintptr_t> kids = children();
    if (kids.empty())
        return false;
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        XButtonEvent& b = event.xbutton;
        b.type = type;
        b.display = display;
        b.window = kids.front();
        b.root = DefaultRootWindow(display);
        b.x = x;
        b.y = y;
        b.button = Button1;
        // X reports the button state from just before the event, so the press carries no button
        // and the release carries Button1.
        b.state = type == ButtonRelease ? Button1Mask : 0;
        b.same_screen = True;
        // The mask selects the clients that asked for this event on the child; False keeps it from
        // passing up to the parent.
        XSendEvent(display, kids.front(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync(display, False);
    return true;
}

size_t HostWindow::Screenshot::distinctColours() const
{
    std::set<uint32_t> seen;
    for (const CColor& c : pixels)
        seen.insert(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
    return seen.size();
}

HostWindow::Screenshot HostWindow::screenshot(const std::string& pngPath)
{
    Screenshot shot;
    XSync(display, False);
    XImage* image = XGetImage(display, parentWindow, 0, 0, unsigned(parentWidth), unsigned(parentHeight), AllPlanes,
                              ZPixmap);
    // On failure the result keeps width 0 and no pixels, so check the width before calling at().
    if (image == nullptr)
        return shot;
    shot.width = parentWidth;
    shot.height = parentHeight;
    shot.pixels.resize(size_t(parentWidth) * size_t(parentHeight));
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, parentWidth, parentHeight);
    unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int32_t y = 0; y < parentHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < parentWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const CColor c{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask), 255};
            shot.pixels[size_t(y) * size_t(parentWidth) + size_t(x)] = c;
            row[x] = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        }
    }
    // Cairo must be told that the pixels were written directly, behind its back, before it uses
    // the surface again.
    cairo_surface_mark_dirty(png);
    if (!pngPath.empty())
        cairo_surface_write_to_png(png, pngPath.c_str());
    cairo_surface_destroy(png);
    XDestroyImage(image);
    return shot;
}
