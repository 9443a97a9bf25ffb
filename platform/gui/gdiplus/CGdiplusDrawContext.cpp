// Drawing primitives on GDI+, placed on the pixel grid as CDrawContext describes. GDI+ (in its
// default pixel offset mode) puts pixel centres on whole numbers; every coordinate is moved by
// half a pixel so that figures are the same areas as on cairo, and no edge of an unsmoothed
// figure falls on a pixel centre, where renderers (wine's and Windows') round differently.
#include "platform/gui/gdiplus/CGdiplusDrawContext.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

#include "platform/gui/gdiplus/GdiplusApi.h"
#include "platform/gui/gdiplus/GdiplusBitmap.h"
#include "platform/gui/gdiplus/GdiplusDrawLayer.h"
#include "platform/gui/gdiplus/GdiplusSession.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr double kPi = 3.14159265358979323846;
// From the context's coordinates (pixel x is the area x..x+1) to GDI+'s (pixel x centred on x).
constexpr REAL kToGdiplus = -0.5f;

// An edge of the area, not a centre: the left edge of pixel 3 is 2.5 to GDI+, and the right edge,
// that of pixel 4, is 3.5.
REAL onGrid(int32_t coordinate) { return static_cast<REAL>(coordinate) + kToGdiplus; }
// The centre of pixel n.
REAL centreOf(int32_t n) { return static_cast<REAL>(n); }

int32_t atLeastOne(int32_t n) { return std::max<int32_t>(1, n); }

ARGB argbOf(const CColor& c)
{
    return (ARGB(c.alpha) << 24) | (ARGB(c.red) << 16) | (ARGB(c.green) << 8) | ARGB(c.blue);
}

// Adding alpha / 2 rounds to the nearest value: component 64 at alpha 128 gives (16320 + 64) / 128
// = 128. The cap keeps a component larger than its alpha from wrapping round in the cast.
uint8_t unpremultiply(uint32_t component, uint32_t alpha)
{
    if (alpha == 0)
        return 0;
    return static_cast<uint8_t>(std::min<uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

// GDI+ measures pie angles as rays from the centre; the contexts' angles are those of the
// circle the ellipse is stretched from (as cairo's scaled arcs): convert, keeping continuity.
double rayAngle(double degrees, double halfWidth, double halfHeight)
{
    // In a box of 200 x 100, 45 degrees becomes atan2(35.4, 70.7), about 26.6 degrees. As atan2
    // answers within half a turn of zero, the difference is brought back to -180..180 and added to
    // the input, so whole turns survive: 405 degrees becomes about 386.6, not 26.6.
    const double t = degrees * kPi / 180.0;
    const double ray = std::atan2(halfHeight * std::sin(t), halfWidth * std::cos(t)) * 180.0 / kPi;
    double correction = std::fmod(ray - degrees, 360.0);
    if (correction > 180.0)
        correction -= 360.0;
    else if (correction < -180.0)
        correction += 360.0;
    return degrees + correction;
}

}  // namespace

// One block of pixels seen three ways: bits for direct access, bitmap and graphics for GDI+, and
// memoryDc for GDI's BitBlt. The DIB owns the memory. Construction stops at the first step that
// fails and leaves the later pointers null, which the destructor and valid() rely on.
struct CGdiplusDrawContext::Impl {
    GdiplusSession session;  // first member: every GDI+ object here goes before it
    int32_t width = 0;
    int32_t height = 0;
    HDC memoryDc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    uint8_t* bits = nullptr;
    GpBitmap* bitmap = nullptr;
    GpGraphics* graphics = nullptr;
    GpPen* pen = nullptr;
    GpSolidFill* brush = nullptr;

    Impl(int32_t w, int32_t h);
    ~Impl();
    // The graphics object is made after the DIB, the memory DC and the bitmap, so when it exists
    // they do too and need no test of their own.
    bool valid() const { return graphics != nullptr && pen != nullptr && brush != nullptr; }
};

CGdiplusDrawContext::Impl::Impl(int32_t w, int32_t h) : width(w), height(h)
{
    if (!session.ok())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows, as GDI+ lays them out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    memoryDc = CreateCompatibleDC(nullptr);
    // One of the two may exist although the other failed; it stays in its member for the
    // destructor to release.
    if (dib == nullptr || memoryDc == nullptr || pixels == nullptr)
        return;
    previousBitmap = SelectObject(memoryDc, dib);
    bits = static_cast<uint8_t*>(pixels);
    // The DIB starts zeroed: transparent black, as the cairo back buffer.
    if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB, bits, &bitmap) != Ok) {
        bitmap = nullptr;
        return;
    }
    if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) {
        graphics = nullptr;
        return;
    }
    // Keeps pixel centres on whole numbers, which centreOf() and onGrid() both count on.
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeNone);
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    GdipSetCompositingMode(graphics, CompositingModeSourceOver);
    if (GdipCreatePen1(0xff000000, 1.0f, UnitPixel, &pen) != Ok)
        pen = nullptr;
    if (GdipCreateSolidFill(0xffffffff, &brush) != Ok)
        brush = nullptr;
}

CGdiplusDrawContext::Impl::~Impl()
{
    // Released in reverse order of need: the graphics object before the bitmap it draws into, and
    // the bitmap before the DIB whose memory it uses. The session member ends after this body,
    // when no GDI+ object is left.
    if (brush != nullptr)
        GdipDeleteBrush(brush);
    if (pen != nullptr)
        GdipDeletePen(pen);
    if (graphics != nullptr)
        GdipDeleteGraphics(graphics);
    if (bitmap != nullptr)
        GdipDisposeImage(bitmap);
    // GDI does not delete a bitmap that is still selected into a device context, so the earlier
    // one goes back in before the DC and the DIB are deleted.
    if (memoryDc != nullptr) {
        if (previousBitmap != nullptr)
            SelectObject(memoryDc, previousBitmap);
        DeleteDC(memoryDc);
    }
    if (dib != nullptr)
        DeleteObject(dib);
}

// The base class and the buffer get the same corrected size, so the surface rectangle matches the
// pixels there are.
CGdiplusDrawContext::CGdiplusDrawContext(int32_t width, int32_t height)
    : CDrawContext(CRect(0, 0, atLeastOne(width), atLeastOne(height))),
      impl(std::make_unique<Impl>(atLeastOne(width), atLeastOne(height)))
{
}

CGdiplusDrawContext::~CGdiplusDrawContext() = default;

bool CGdiplusDrawContext::isValid() const { return impl->valid(); }

namespace {

// The pen and brush set up for one figure from the context's state.
class FigureStyle {
public:
    // The pen is shared by successive figures, so colour, width, joins, dashes and caps are set
    // again each time and nothing is left over from the figure before. Open figures pass square
    // caps, closed ones flat.
    static void stroke(GpGraphics* graphics, GpPen* pen, const CDrawContext& context, GpLineCap cap)
    {
        smoothing(graphics, context);
        const auto width = static_cast<REAL>(context.getLineWidth());
        GdipSetPenColor(pen, argbOf(context.getFrameColor()));
        GdipSetPenWidth(pen, width);
        GdipSetPenLineJoin(pen, LineJoinMiter);
        GdipSetPenMiterLimit(pen, 10.0f);
        if (context.getLineStyle() == kLineOnOffDash) {
            // Two widths on, two off, each dash capped as the line is: with square caps a dash
            // covers three widths and the gap one, shifted back half a width.
            const bool square = cap == LineCapSquare;
            const REAL dashes[2] = {square ? 3.0f : 2.0f, square ? 1.0f : 2.0f};
            GdipSetPenDashStyle(pen, DashStyleCustom);
            GdipSetPenDashArray(pen, dashes, 2);
            // Starting half a width into the pattern leaves 2.5 widths of the first dash along the
            // line; its other half width belongs before the starting point.
            GdipSetPenDashOffset(pen, square ? 0.5f : 0.0f);
        } else {
            GdipSetPenDashStyle(pen, DashStyleSolid);
        }
        // Dash caps stay flat because the lengths above already include the square ends; capping
        // the dashes as well would close the gaps.
        GdipSetPenLineCap197819(pen, cap, cap, DashCapFlat);
    }

    static void fill(GpGraphics* graphics, GpSolidFill* brush, const CDrawContext& context)
    {
        smoothing(graphics, context);
        GdipSetSolidFillColor(brush, argbOf(context.getFillColor()));
    }

private:
    static void smoothing(GpGraphics* graphics, const CDrawContext& context)
    {
        GdipSetSmoothingMode(graphics, context.getDrawMode() == kAntialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    }
};

// Points through the pixel centres, moved by the offset.
std::vector<GpPointF> pixelCentres(const CPoint* points, int32_t count, const CPoint& offset)
{
    // The count must not be negative, as the cast would turn it into a huge size; the callers turn
    // away counts below 2 first.
    std::vector<GpPointF> centres(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        centres[static_cast<size_t>(i)] = GpPointF(centreOf(points[i].h + offset.h), centreOf(points[i].v + offset.v));
    return centres;
}

CRect placed(const CRect& rect, const CPoint& offset)
{
    CRect r(rect);
    r.normalize();
    r.offset(offset.h, offset.v);
    return r;
}

}  // namespace

void CGdiplusDrawContext::applyClip(const CRect& surfaceClip)
{
    // Replacing the region, not intersecting it with the last one, lets the clip grow again.
    if (impl->graphics != nullptr)
        GdipSetClipRectI(impl->graphics, surfaceClip.left, surfaceClip.top, surfaceClip.width(), surfaceClip.height(),
                         CombineModeReplace);
}

void CGdiplusDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    if (!impl->valid())
        return;
    const CPoint& o = getOffset();
    // A line of no length has no direction for its caps: cairo draws nothing, and so do we.
    if (from == to)
        return;
    FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapSquare);
    GdipDrawLine(impl->graphics, impl->pen, centreOf(from.h + o.h), centreOf(from.v + o.v), centreOf(to.h + o.h),
                 centreOf(to.v + o.v));
}

void CGdiplusDrawContext::drawPolyline(const CPoint* points, int32_t count)
{
    if (!impl->valid() || points == nullptr || count < 2)
        return;
    const std::vector<GpPointF> centres = pixelCentres(points, count, getOffset());
    FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapSquare);
    GdipDrawLines(impl->graphics, impl->pen, centres.data(), count);
}

void CGdiplusDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style)
{
    if (!impl->valid() || points == nullptr || count < 2)
        return;
    const std::vector<GpPointF> centres = pixelCentres(points, count, getOffset());
    // The fill comes first, so that the outline lies on top of it where a style asks for both.
    if (style != kDrawStroked) {
        FigureStyle::fill(impl->graphics, impl->brush, *this);
        // The alternate rule leaves areas enclosed an even number of times empty, such as the
        // middle of a five-pointed star drawn in one stroke.
        GdipFillPolygon(impl->graphics, impl->brush, centres.data(), count, FillModeAlternate);
    }
    if (style != kDrawFilled) {
        FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapFlat);
        GdipDrawPolygon(impl->graphics, impl->pen, centres.data(), count);
    }
}

void CGdiplusDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!impl->valid())
        return;
    const CRect r = placed(rect, getOffset());
    // With left 2 and width 3 the fill spans 1.5 to 4.5 in GDI+ coordinates, exactly pixels 2, 3
    // and 4.
    if (style != kDrawStroked && !r.isEmpty()) {
        FigureStyle::fill(impl->graphics, impl->brush, *this);
        GdipFillRectangle(impl->graphics, impl->brush, onGrid(r.left), onGrid(r.top), static_cast<REAL>(r.width()),
                          static_cast<REAL>(r.height()));
    }
    if (style != kDrawFilled) {
        FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapFlat);
        // The outline runs through the centres of the outermost pixels, hence one less than the
        // size: left 2 and width 3 give a path from 2 to 4, whose stroke of width 1 stays inside
        // the filled area. The lower bound of 0 keeps an empty rectangle from passing a side of
        // -1.
        GdipDrawRectangle(impl->graphics, impl->pen, centreOf(r.left), centreOf(r.top),
                          static_cast<REAL>(std::max(0, r.width() - 1)), static_cast<REAL>(std::max(0, r.height() - 1)));
    }
}

void CGdiplusDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    if (!impl->valid())
        return;
    const CRect r = placed(rect, getOffset());
    if (style != kDrawStroked && r.width() > 0 && r.height() > 0) {
        FigureStyle::fill(impl->graphics, impl->brush, *this);
        GdipFillEllipse(impl->graphics, impl->brush, onGrid(r.left), onGrid(r.top), static_cast<REAL>(r.width()),
                        static_cast<REAL>(r.height()));
    }
    // The outline's box is one pixel smaller each way, so a side of 1 would leave it no extent;
    // such an ellipse gets no outline, though it can still be filled.
    if (style != kDrawFilled && r.width() > 1 && r.height() > 1) {
        FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapFlat);
        GdipDrawEllipse(impl->graphics, impl->pen, centreOf(r.left), centreOf(r.top),
                        static_cast<REAL>(r.width() - 1), static_cast<REAL>(r.height() - 1));
    }
}

void CGdiplusDrawContext::drawPie(const CRect& rect, float startAngle, float sweepAngle, CDrawStyle style)
{
    // NaN or infinite angles would pass through the trigonometry below and reach GDI+, so they end
    // here.
    if (!impl->valid() || !std::isfinite(startAngle) || !std::isfinite(sweepAngle) || sweepAngle == 0.0f)
        return;
    const CRect r = placed(rect, getOffset());
    // A pie that is just stroked is drawn through the outer pixel centres: for left 0 and width 10
    // the path runs from 0 to 9. Styles that fill use the whole box, from -0.5 to 9.5, and their
    // outline follows that same path.
    const double inset = style == kDrawStroked ? 0.5 : 0.0;
    const double w = r.width() - 2.0 * inset;
    const double h = r.height() - 2.0 * inset;
    if (w <= 0.0 || h <= 0.0)
        return;
    const double sweep = std::max(-360.0, std::min(360.0, double(sweepAngle)));
    // Keep the start within one turn, so the float angles GDI+ takes stay exact enough.
    const double start = std::fmod(double(startAngle), 360.0);
    double rayStart = rayAngle(start, w / 2.0, h / 2.0);
    // The end angle is converted and the start subtracted, because the stretching depends on where
    // the sweep lies: in a box of 200 x 100, 45 degrees from 0 become about 26.6, but 45 degrees
    // from 45 become about 63.4. A full turn is passed on as it is, so rounding cannot leave a
    // gap.
    double raySweep = std::fabs(sweep) >= 360.0 ? sweep : rayAngle(start + sweep, w / 2.0, h / 2.0) - rayStart;

    GpPath* path = nullptr;
    // One path serves both fill and outline; past this point it must reach GdipDeletePath below,
    // so no early return may be added between.
    if (GdipCreatePath(FillModeAlternate, &path) != Ok)
        return;
    GdipAddPathPie(path, onGrid(r.left) + static_cast<REAL>(inset), onGrid(r.top) + static_cast<REAL>(inset), static_cast<REAL>(w),
                   static_cast<REAL>(h), static_cast<REAL>(rayStart), static_cast<REAL>(raySweep));
    if (style != kDrawStroked) {
        FigureStyle::fill(impl->graphics, impl->brush, *this);
        GdipFillPath(impl->graphics, impl->brush, path);
    }
    if (style != kDrawFilled) {
        FigureStyle::stroke(impl->graphics, impl->pen, *this, LineCapFlat);
        GdipDrawPath(impl->graphics, impl->pen, path);
    }
    GdipDeletePath(path);
}

void CGdiplusDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest, const CPoint& source,
                                     uint8_t alpha)
{
    // A picture that is not a GdiplusBitmap has no pixels this backend can read, so the cast gives
    // null and nothing is drawn.
    const auto* picture = dynamic_cast<const GdiplusBitmap*>(&bitmap);
    if (!impl->valid() || picture == nullptr || picture->image() == nullptr || alpha == 0)
        return;
    const CRect r = placed(dest, getOffset());
    if (r.isEmpty())
        return;
    // Only the part of the picture that exists is drawn (cairo draws nothing outside it either).
    const int64_t left = std::max<int64_t>(source.h, 0);
    const int64_t top = std::max<int64_t>(source.v, 0);
    // Sums are taken in 64 bits, since a source position near the int32_t limit plus the width
    // would overflow.
    const int64_t right = std::min<int64_t>(int64_t(source.h) + r.width(), picture->getWidth());
    const int64_t bottom = std::min<int64_t>(int64_t(source.v) + r.height(), picture->getHeight());
    if (right <= left || bottom <= top)
        return;
    // The destination moves by as much as was cut from the source. With source.h = -3, a width of
    // 10 and a picture 5 wide, left is 0 and right is 5, so 5 columns are drawn starting 3 to the
    // right of r.left.
    const auto x = static_cast<int32_t>(r.left + (left - source.h));
    const auto y = static_cast<int32_t>(r.top + (top - source.v));
    const auto w = static_cast<int32_t>(right - left);
    const auto h = static_cast<int32_t>(bottom - top);

    blendOver(*picture, x, y, w, h, static_cast<int32_t>(left), static_cast<int32_t>(top), alpha);
}

// Pictures are composed over the back buffer in software: the same premultiplied source-over
// GDI+ computes, faded by alpha / 255, without its general image path, which costs wine's GDI+
// most of a full redraw. Only pixels inside the clip are touched.
void CGdiplusDrawContext::blendOver(const GdiplusBitmap& picture, int32_t x, int32_t y, int32_t w, int32_t h,
                                    int32_t sourceX, int32_t sourceY, uint8_t alpha)
{
    CRect target(x, y, x + w, y + h);
    // Writing straight into the buffer goes past GDI+'s own clip, so the clip is applied by hand
    // here. The bound to the buffer's size below it keeps the writes within the memory whatever
    // the clip says.
    target.bound(getSurfaceClip());
    target.bound(CRect(0, 0, impl->width, impl->height));
    if (target.isEmpty())
        return;
    // Earlier figures may still be pending in GDI+. They have to reach the buffer before it is
    // read and changed here, or they could end up over the picture.
    GdipFlush(impl->graphics, FlushIntentionSync);
    const size_t sourceStride = size_t(picture.getWidth()) * 4;
    const size_t targetStride = size_t(impl->width) * 4;
    for (int32_t row = target.top; row < target.bottom; ++row) {
        // Turns a buffer position back into a picture position. With y = 10, sourceY = 2 and a
        // clip starting at 14, the first row read is 14 - 10 + 2 = 6. The caller has already cut
        // the source to the picture, so this stays within its rows.
        const uint8_t* from = picture.pixels() + size_t(row - y + sourceY) * sourceStride +
                              size_t(target.left - x + sourceX) * 4;
        uint8_t* to = impl->bits + size_t(row) * targetStride + size_t(target.left) * 4;
        for (int32_t column = target.left; column < target.right; ++column, from += 4, to += 4) {
            uint8_t faded[4];
            const uint8_t* source = from;
            // The pixels are premultiplied, so the colours are faded together with their alpha.
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            if (alpha != 255) {
                for (int c = 0; c < 4; ++c)
                    faded[c] = static_cast<uint8_t>((from[c] * alpha + 127) / 255);
                source = faded;
            }
            const uint32_t a = source[3];
            // Opaque pixels replace the target and fully transparent ones leave it alone. The
            // formula below would give the same for both, so these are shortcuts.
            if (a == 255) {
                std::memcpy(to, source, 4);
            } else if (a != 0) {
                // A premultiplied component is at most a, and the target's share at most 255 - a,
                // so the sum fits a byte. With a = 128, source 100 over 200 gives 100 + 100 = 200.
                // The alpha byte goes through the same sum, so an opaque target stays opaque.
                for (int c = 0; c < 4; ++c)
                    to[c] = static_cast<uint8_t>(source[c] + (to[c] * (255 - a) + 127) / 255);
            }
        }
    }
}

std::unique_ptr<CDrawLayer> CGdiplusDrawContext::createLayer(int32_t width, int32_t height)
{
    return GdiplusDrawLayer::create(width, height);
}

// The address stays the same for the context's life, but drawing after this call needs another
// flush before the pixels are read again.
uint8_t* CGdiplusDrawContext::pixels()
{
    flush();
    return impl->bits;
}

void CGdiplusDrawContext::flush()
{
    // Two queues are emptied in turn: GDI+'s own, then the thread's batch of GDI calls, which must
    // be done before a DIB section's memory is accessed directly.
    if (impl->graphics != nullptr)
        GdipFlush(impl->graphics, FlushIntentionSync);
    GdiFlush();
}

CColor CGdiplusDrawContext::getPixel(int32_t x, int32_t y)
{
    flush();
    if (impl->bits == nullptr || x < 0 || y < 0 || x >= impl->width || y >= impl->height)
        return kTransparentCColor;
    // The index is computed in size_t, so large images cannot overflow int32_t.
    const uint8_t* p = impl->bits + (size_t(y) * size_t(impl->width) + size_t(x)) * 4;
    const uint32_t a = p[3];
    // Bytes lie in memory as blue, green, red, alpha, so red comes from p[2] and blue from p[0].
    return CColor{unpremultiply(p[2], a), unpremultiply(p[1], a), unpremultiply(p[0], a), static_cast<uint8_t>(a)};
}

void CGdiplusDrawContext::copyTo(void* deviceContext, const CRect& area)
{
    if (deviceContext == nullptr || impl->memoryDc == nullptr)
        return;
    flush();
    CRect r(area);
    r.normalize();
    // Cutting the area to the surface keeps BitBlt from asking for source pixels outside the
    // image.
    r.bound(getSurfaceRect());
    if (r.isEmpty())
        return;
    // A plain copy without blending: the target's pixels are replaced, even where the image is
    // transparent.
    BitBlt(static_cast<HDC>(deviceContext), r.left, r.top, r.width(), r.height(), impl->memoryDc, r.left, r.top,
           SRCCOPY);
}
