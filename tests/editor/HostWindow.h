// The test host's side of X11: its own connection, a parent window for the editor, its
// children, synthetic clicks and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/CColor.h"

typedef struct _XDisplay Display;

class HostWindow {
public:
    // Opens a connection to DISPLAY with a non-fatal error handler that counts errors.
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool connected() const { return display != nullptr; }
    // A new mapped top-level window of the editor's size, painted magenta; replaces the old one.
    void createParent(int32_t width, int32_t height);
    void destroyParent();
    uintptr_t parent() const { return parentWindow; }
    // The direct child windows of the parent.
    std::vector<uintptr_t> children();
    // A press and release of the left button at (x, y) sent to the parent's first child.
    bool clickChild(int32_t x, int32_t y);
    // Errors reported on this connection so far.
    static int errors();
    void sync();

    // The parent's pixels (what the screen shows there), saved as PNG when path is given.
    struct Screenshot {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<CColor> pixels;
        CColor at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
        size_t distinctColours() const;
    };
    Screenshot screenshot(const std::string& pngPath = std::string());

private:
    Display* display = nullptr;
    uintptr_t parentWindow = 0;
    int32_t parentWidth = 0;
    int32_t parentHeight = 0;
};
