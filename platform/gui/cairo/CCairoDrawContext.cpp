// Drawing primitives on cairo, placed on the pixel grid as CDrawContext describes.
#include "platform/gui/cairo/CCairoDrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/cairo/CairoBitmap.h"
#include "platform/gui/cairo/CairoDrawLayer.h"

namespace {

// Turns figures and pictures given in whole-pixel coordinates into cairo paths and paints them on
// one surface. Each figure adds the current offset, traces its path and hands it to paintPath,
// which reads colours, line width, dash style and draw mode at that moment, so these must be set
// before the draw call. Fills lie on pixel edges while outlines run half a pixel inside, through
// pixel centres. paintPath leaves the current path empty for the next figure.
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

// cairo_create takes its own reference to the surface, so the caller keeps and releases its own.
CCairoDrawContext::CCairoDrawContext(cairo_surface_t* surface, int32_t width, int32_t height)
    : CDrawContext(CRect(0, 0, width, height)), cr(cairo_create(surface))
{
}

CCairoDrawContext::~CCairoDrawContext() { cairo_destroy(cr); }

// Completes pending drawing; needed before the surface's pixels are read other than through cairo.
void CCairoDrawContext::flush() { cairo_surface_flush(cairo_get_target(cr)); }

// Takes surface coordinates, so the drawing offset is not added here.
void CCairoDrawContext::applyClip(const CRect& surfaceClip)
{
    // cairo_clip can only shrink the current clip, so without this reset a later, larger area
    // would stay cut to the earlier one.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, surfaceClip.left, surfaceClip.top, surfaceClip.width(), surfaceClip.height());
    cairo_clip(cr);
}

void CCairoDrawContext::setSource(const CColor& color)
{
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

void CCairoDrawContext::prepareStroke()
{
    cairo_set_antialias(cr, getDrawMode() == kAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    const double width = getLineWidth();
    cairo_set_line_width(cr, width);
    // Dashes scale with the line: width 3 gives 6 pixels on, 6 off. The pattern persists in the
    // context, so the solid case has to clear it.
    if (getLineStyle() == kLineOnOffDash) {
        const double dashes[2] = {width * 2.0, width * 2.0};
        cairo_set_dash(cr, dashes, 2, 0.0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0.0);
    }
    setSource(getFrameColor());
}

void CCairoDrawContext::prepareFill()
{
    cairo_set_antialias(cr, getDrawMode() == kAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // With even-odd, areas that a self-crossing polygon encloses twice stay empty.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setSource(getFillColor());
}

void CCairoDrawContext::paintPath(CDrawStyle style, bool squareCaps)
{
    // Every figure sets its own caps: a line's square caps must not stay on for the dashes of
    // the outlines drawn after it.
    cairo_set_line_cap(cr, squareCaps ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    // The fill goes first so the outline lies on top of it; the preserving fill keeps the path for
    // that stroke.
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        prepareFill();
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        prepareStroke();
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

// Both end pixels are covered: from h 2 to 5 at width 1, the path runs 2.5 to 5.5 and the square
// caps extend it to 2 and 6.
void CCairoDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    const CPoint& o = getOffset();
    cairo_new_path(cr);
    cairo_move_to(cr, from.h + o.h + 0.5, from.v + o.v + 0.5);
    cairo_line_to(cr, to.h + o.h + 0.5, to.v + o.v + 0.5);
    paintPath(kDrawStroked, true);
}

// Reads points[0] unchecked; callers reject null and short lists first.
void CCairoDrawContext::tracePoints(const CPoint* points, int32_t count)
{
    // Through the pixel centres, so one-pixel lines cover whole pixels.
    const CPoint& o = getOffset();
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].h + o.h + 0.5, points[0].v + o.v + 0.5);
    for (int32_t i = 1; i < count; ++i)
        cairo_line_to(cr, points[i].h + o.h + 0.5, points[i].v + o.v + 0.5);
}

void CCairoDrawContext::drawPolyline(const CPoint* points, int32_t count)
{
    if (points == nullptr || count < 2)
        return;
    tracePoints(points, count);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    paintPath(kDrawStroked, true);
}

void CCairoDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style)
{
    if (points == nullptr || count < 2)
        return;
    tracePoints(points, count);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    paintPath(style);
}

void CCairoDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    CRect r(rect);
    r.normalize();
    r.offset(getOffset().h, getOffset().v);
    if (style != kDrawStroked) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        paintPath(kDrawFilled);
    }
    // For edges 10 and 20 the fill covers pixels 10 to 19, and a one-pixel outline from 10.5 to
    // 19.5 covers the same range. The clamp keeps an empty rectangle from getting a negative size.
    if (style != kDrawFilled) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        paintPath(kDrawStroked);
    }
}

// Scales a unit circle to the box; w and h must not be zero. Restoring the matrix before the
// caller strokes keeps the pen evenly thick, while the path keeps its shape.
void CCairoDrawContext::addEllipse(double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, x + w / 2.0, y + h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_restore(cr);
}

void CCairoDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    CRect r(rect);
    r.normalize();
    r.offset(getOffset().h, getOffset().v);
    if (style != kDrawStroked && r.width() > 0 && r.height() > 0) {
        cairo_new_path(cr);
        addEllipse(r.left, r.top, r.width(), r.height());
        paintPath(kDrawFilled);
    }
    // A zero-sized box would make cairo's matrix singular.
    if (style != kDrawFilled && r.width() > 1 && r.height() > 1) {
        cairo_new_path(cr);
        addEllipse(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
        paintPath(kDrawStroked);
    }
}

void CCairoDrawContext::drawPie(const CRect& rect, float startAngle, float sweepAngle, CDrawStyle style)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle) || sweepAngle == 0.0f)
        return;
    CRect r(rect);
    r.normalize();
    r.offset(getOffset().h, getOffset().v);
    // Only a pure outline is inset; a filled pie uses the whole box, even when also stroked.
    const double inset = style == kDrawStroked ? 0.5 : 0.0;
    const double w = r.width() - 2.0 * inset;
    const double h = r.height() - 2.0 * inset;
    if (w <= 0.0 || h <= 0.0)
        return;
    // More than a full turn adds nothing, so -450 becomes -360.
    const double sweep = std::max(-360.0, std::min(360.0, double(sweepAngle)));
    const double start = radians(startAngle);
    const double end = radians(startAngle + sweep);

    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, r.left + inset + w / 2.0, r.top + inset + h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_move_to(cr, 0.0, 0.0);
    // Positive sweeps run clockwise on screen. cairo_arc would raise a smaller end angle by full
    // turns, so start 90 with sweep -90 would draw 270 degrees the wrong way round.
    if (sweep > 0.0)
        cairo_arc(cr, 0.0, 0.0, 1.0, start, end);
    else
        cairo_arc_negative(cr, 0.0, 0.0, 1.0, start, end);
    cairo_close_path(cr);
    cairo_restore(cr);
    paintPath(style);
}

void CCairoDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                                   const CPoint& source, uint8_t alpha)
{
    // A picture from another backend has no cairo surface and is skipped.
    const auto* picture = dynamic_cast<const CairoBitmap*>(&bitmap);
    if (picture == nullptr || alpha == 0)
        return;
    CRect r(dest);
    r.normalize();
    r.offset(getOffset().h, getOffset().v);
    if (r.isEmpty())
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    // Shifts the whole picture so that source lands on the corner of dest: with left 50 and
    // source.h 10 its origin sits at 40, and the clip hides the first 10 columns.
    cairo_set_source_surface(cr, picture->getSurface(), double(r.left) - source.h,
                             double(r.top) - source.v);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

std::unique_ptr<CDrawLayer> CCairoDrawContext::createLayer(int32_t width, int32_t height)
{
    return CairoDrawLayer::create(width, height);
}
