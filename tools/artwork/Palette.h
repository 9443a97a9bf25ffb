// Colours of the editor's artwork: the controls' shared palette plus the panel tints around it.
#pragma once

struct Rgba {
    double r, g, b, a;
};

constexpr Rgba rgba(int r, int g, int b, int a = 255)
{
    return Rgba{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

namespace palette {
// The controls draw with these; the artwork uses them for everything that must match a control.
constexpr Rgba dark = rgba(36, 36, 36);
constexpr Rgba grey = rgba(100, 100, 100);
constexpr Rgba accent = rgba(65, 122, 163);
constexpr Rgba accentWash = rgba(65, 122, 163, 75);
constexpr Rgba faintWhite = rgba(255, 255, 255, 100);
constexpr Rgba white = rgba(255, 255, 255);

// Panel tints: a little lighter than the controls' dark so their boxes read as insets.
constexpr Rgba window = rgba(26, 26, 27);
constexpr Rgba panel = rgba(45, 45, 46);
constexpr Rgba panelEdge = rgba(62, 62, 64);
constexpr Rgba panelHighlight = rgba(255, 255, 255, 14);
constexpr Rgba inset = rgba(30, 30, 31);
constexpr Rgba insetEdge = rgba(20, 20, 21);
constexpr Rgba gridLine = rgba(255, 255, 255, 16);
constexpr Rgba caption = rgba(255, 255, 255, 150);
constexpr Rgba label = rgba(255, 255, 255, 110);
constexpr Rgba accentText = rgba(120, 172, 210);
} // namespace palette
