// Drawing helpers over cairo: rectangles, hexagons and hinted text on whole pixels.
#include "tools/artwork/Canvas.h"

#include <cmath>

// Draws shapes, text and copies of other canvases into one ARGB32 cairo image. All of it goes
// through a single cairo context, whose colour, font and line width stay set after a call, so each
// drawing method first sets what it uses. Filling or stroking consumes the current path, which
// leaves the next shape a clean start. Code that draws through context() shares this state and
// must set its own source.
Canvas::Canvas(int width, int height)
    : w(width), h(height),
      image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr(cairo_create(image))
{
    // The context copies these options, so the local object can be destroyed as soon as they are
    // set.
    cairo_font_options_t* options = cairo_font_options_create();
    // Small captions must be crisp: grey antialiasing, full hinting, whole-pixel advances.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas()
{
    // The context holds its own reference to the surface, so the pixels are freed once both are
    // released.
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void Canvas::setColour(Rgba c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Canvas::fillRect(double x, double y, double width, double height, Rgba colour)
{
    setColour(colour);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// Clamps the radius to half the shorter side so that opposite corners cannot overlap: a 10 x 3 box
// with radius 2 gets 1.5. Only the arcs are given, as cairo joins each one to the last with a
// straight edge.
void Canvas::roundRectPath(double x, double y, double width, double height, double radius)
{
    const double r = std::fmin(radius, std::fmin(width, height) / 2);
    // Without a new sub-path, cairo would join the first arc to any current point left in the
    // path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Canvas::fillRoundRect(double x, double y, double width, double height, double radius,
                           Rgba colour)
{
    setColour(colour);
    roundRectPath(x, y, width, height, radius);
    cairo_fill(cr);
}

void Canvas::strokeRect(double x, double y, double width, double height, Rgba colour)
{
    setColour(colour);
    cairo_set_line_width(cr, 1);
    // A 1-pixel stroke is centred on its path, hence the half-pixel inset: x = 1 and width 18 put
    // the sides at 1.5 and 18.5, filling columns 1 and 18.
    cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1);
    cairo_stroke(cr);
}

void Canvas::strokeRoundRect(double x, double y, double width, double height, double radius,
                             Rgba colour)
{
    setColour(colour);
    cairo_set_line_width(cr, 1);
    roundRectPath(x + 0.5, y + 0.5, width - 1, height - 1, radius);
    cairo_stroke(cr);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgba colour, double lineWidth)
{
    setColour(colour);
    cairo_set_line_width(cr, lineWidth);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void Canvas::hexagon(double cx, double cy, double radius, Rgba fill, Rgba edge,
                     double lineWidth)
{
    // Vertices at top and bottom, as the neuron controls draw theirs.
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees from 90; y grows downwards, so the first vertex is the bottom one.
        const double angle = M_PI / 2 + i * M_PI / 3;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setColour(fill);
    // Keeps the path for the edge; with no edge to stroke it is dropped below, or it would join
    // the next shape.
    cairo_fill_preserve(cr);
    setColour(edge);
    cairo_set_line_width(cr, lineWidth);
    if (lineWidth > 0)
        cairo_stroke(cr);
    else
        cairo_new_path(cr);
}

void Canvas::setFont(const TextStyle& style)
{
    cairo_set_font_face(cr, style.face->cairoFace());
    cairo_set_font_size(cr, style.size);
}

double Canvas::textWidth(const TextStyle& style, const std::string& s)
{
    setFont(style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // Tracking counts only between characters, so "MIXER" with tracking 1 gains 4 pixels. The
    // empty case is separate because size() - 1 is unsigned and would wrap.
    const double gaps = s.empty() ? 0 : style.tracking * (s.size() - 1);
    return extents.x_advance + gaps;
}

void Canvas::text(const TextStyle& style, double x, double baseline, const std::string& s,
                  Align align)
{
    double pen = x;
    if (align == Align::centre)
        pen = x - textWidth(style, s) / 2;
    else if (align == Align::right)
        pen = x - textWidth(style, s);
    // A label 18 pixels wide centred on 24.5 would start at 15.5 and is moved to 16.
    pen = std::round(pen);
    setFont(style);
    setColour(style.colour);
    if (style.tracking == 0) {
        cairo_move_to(cr, pen, std::round(baseline));
        cairo_show_text(cr, s.c_str());
        return;
    }
    // Tracked captions go character by character; each pen position stays on a whole pixel.
    for (char c : s) {
        const char one[2] = {c, 0};
        cairo_move_to(cr, pen, std::round(baseline));
        cairo_show_text(cr, one);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, one, &extents);
        pen = std::round(pen + extents.x_advance + style.tracking);
    }
}

void Canvas::paint(const Canvas& source, double x, double y)
{
    cairo_set_source_surface(cr, source.surface(), x, y);
    cairo_paint(cr);
}

void Canvas::paintPart(const Canvas& source, double sx, double sy, double width,
                       double height, double x, double y)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    // Shifts the source so that its point (sx, sy) lands on (x, y): with sy = 14 and y = 50 its
    // top lies at 36. The clip hides the rest.
    cairo_set_source_surface(cr, source.surface(), x - sx, y - sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool Canvas::writePng(const std::string& path) const
{
    cairo_surface_flush(image);
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
