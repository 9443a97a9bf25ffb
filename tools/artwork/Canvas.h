// A cairo image surface with the few drawing helpers the artwork needs, all pixel-aligned.
#pragma once

#include "tools/artwork/Palette.h"
#include "tools/artwork/Typeface.h"

#include <cairo.h>

#include <string>

enum class Align { left, centre, right };

struct TextStyle {
    const Typeface* face;
    double size;     // pixels per em
    Rgba colour;
    double tracking; // extra pixels after each character
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    cairo_t* context() const { return cr; }
    cairo_surface_t* surface() const { return image; }

    void fillRect(double x, double y, double width, double height, Rgba colour);
    void fillRoundRect(double x, double y, double width, double height, double radius,
                       Rgba colour);
    // Strokes the outline through the pixels of the rectangle's border (1-pixel lines land
    // on whole pixels).
    void strokeRect(double x, double y, double width, double height, Rgba colour);
    void strokeRoundRect(double x, double y, double width, double height, double radius,
                         Rgba colour);
    void line(double x0, double y0, double x1, double y1, Rgba colour, double lineWidth);
    void hexagon(double cx, double cy, double radius, Rgba fill, Rgba edge, double lineWidth);

    // Draws text with its baseline at y; x is the left end, centre or right end.
    void text(const TextStyle& style, double x, double baseline, const std::string& s,
              Align align = Align::left);
    double textWidth(const TextStyle& style, const std::string& s);

    void paint(const Canvas& source, double x, double y);
    // Paints the source rectangle (sx, sy, width, height) of another canvas at (x, y).
    void paintPart(const Canvas& source, double sx, double sy, double width, double height,
                   double x, double y);
    bool writePng(const std::string& path) const;

private:
    void roundRectPath(double x, double y, double width, double height, double radius);
    void setColour(Rgba c);
    void setFont(const TextStyle& style);

    int w, h;
    cairo_surface_t* image;
    cairo_t* cr;
};
