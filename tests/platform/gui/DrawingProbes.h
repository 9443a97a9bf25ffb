// Figures and the pixels each must and must not light, as CDrawContext promises: one table that
// every backend's context is held to (cairo in the Linux tests, GDI+ under wine).
#pragma once

#include <functional>
#include <vector>

#include "platform/gui/CDrawContext.h"

// Keeps a table of figures, each a drawing function paired with pixels and the colour each must
// show afterwards. The dark probes hold only if paintBackground has first covered a 100 x 100
// image, and they catch drawing that spills past an edge. The drawing functions set colours, clip,
// offset or line style and do not put them back, so each figure has to start from default state.
// Because the table knows nothing but CDrawContext, the same expectations apply to any
// implementation of it.
class DrawingProbes {
public:
    // The three colours are opaque and distinct, so a probe can tell untouched background from
    // fill and fill from outline.
    static constexpr CColor kDark{36, 36, 36, 255};
    static constexpr CColor kAccent{65, 122, 163, 255};
    static constexpr CColor kWhite{255, 255, 255, 255};

    // One exact pixel, with no tolerance in the expected colour. Expecting kDark means that the
    // figure must leave this pixel alone.
    struct Probe {
        int32_t x;
        int32_t y;
        CColor expected;
    };

    // One figure drawn over the dark background of a 100 x 100 image.
    struct Figure {
        const char* what;
        std::function<void(CDrawContext&)> draw;
        std::vector<Probe> probes;
    };

    // Fills pixels 0 to 99 both ways, then resets the context, so that the dark fill colour does
    // not carry over into the figure drawn next.
    static void paintBackground(CDrawContext& c)
    {
        c.setFillColor(kDark);
        c.fillRect(CRect(0, 0, 100, 100));
        c.restoreDefaults();
    }

    // The table is built on the first call and shared by later ones. Its functions capture
    // nothing, since the colours and points are static members, so they stay valid for the whole
    // run. Pie angles are a start and a sweep in degrees, clockwise on screen: 45 and 45 covers 45
    // to 90.
    static const std::vector<Figure>& figures()
    {
        // Rectangles leave out their right and bottom edges, so CRect(10, 10, 20, 20) lights 10 to
        // 19. Lines include both ends, so 10 to 20 lights eleven pixels. The probes sit on both
        // sides of such limits, where an error of one pixel shows.
        static const std::vector<Figure> table = {
            {"filled rectangle covers left..right-1",
             [](CDrawContext& c) { c.setFillColor(kAccent); c.fillRect(CRect(10, 10, 20, 20)); },
             {{10, 10, kAccent}, {19, 19, kAccent}, {20, 20, kDark}, {9, 10, kDark}}},
            {"one-pixel outline through the outer pixels",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawRect(CRect(30, 10, 40, 20)); },
             {{30, 10, kWhite}, {39, 19, kWhite}, {35, 10, kWhite}, {39, 15, kWhite}, {35, 15, kDark}, {40, 15, kDark},
              {29, 15, kDark}}},
            {"line includes both end pixels",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawLine(CPoint(10, 50), CPoint(20, 50)); },
             {{10, 50, kWhite}, {20, 50, kWhite}, {15, 50, kWhite}, {9, 50, kDark}, {21, 50, kDark}, {15, 51, kDark}}},
            {"a line of no length lights nothing",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawLine(CPoint(5, 5), CPoint(5, 5)); },
             {{5, 5, kDark}, {6, 5, kDark}, {4, 5, kDark}}},
            {"polyline corners and ends",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawPolyline(kBracket, 4); },
             {{34, 60, kWhite}, {30, 60, kWhite}, {30, 65, kWhite}, {34, 70, kWhite}, {32, 65, kDark}, {35, 60, kDark}}},
            {"line width 3 about the centre",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.setLineWidth(3); c.drawLine(CPoint(40, 80), CPoint(60, 80)); },
             {{50, 79, kWhite}, {50, 80, kWhite}, {50, 81, kWhite}, {50, 78, kDark}, {50, 82, kDark}}},
            {"a dashed outline after a line has flat dash ends",
             [](CDrawContext& c) {
                 c.setFrameColor(kWhite);
                 // This solid line only prepares the state for the outline; its row, 90, is not
                 // probed.
                 c.drawLine(CPoint(10, 90), CPoint(20, 90));
                 c.setLineStyle(kLineOnOffDash);
                 // Flat ends give two pixels on and two off from the corner: 10 and 11 lit, 12 and
                 // 13 dark, 14 and 15 lit, 16 dark. Square caps, as in the last figure of the
                 // table, would light 12 as well.
                 c.drawRect(CRect(10, 10, 41, 20));
             },
             {{11, 10, kWhite}, {12, 10, kDark}, {13, 10, kDark}, {14, 10, kWhite}, {15, 10, kWhite}, {16, 10, kDark}}},
            {"even-odd polygon fill",
             [](CDrawContext& c) { c.setFillColor(kAccent); c.drawPolygon(kStar, 5, kDrawFilled); },
             {{50, 14, kAccent}, {50, 30, kDark}, {36, 25, kAccent}, {90, 90, kDark}}},
            {"stroked ellipse through its outer pixels",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawEllipse(CRect(10, 10, 31, 31)); },
             {{10, 20, kWhite}, {30, 20, kWhite}, {20, 10, kWhite}, {20, 30, kWhite}, {20, 20, kDark}, {9, 20, kDark},
              {31, 20, kDark}, {11, 11, kDark}}},
            {"filled and stroked rectangle",
             [](CDrawContext& c) {
                 c.setFillColor(kAccent);
                 c.setFrameColor(kWhite);
                 // The outline takes the outermost pixels, 60 and 79, and the fill shows from 61
                 // inwards. Fill drawn over the outline would turn (60, 10) to the accent colour.
                 c.drawRect(CRect(60, 10, 80, 30), kDrawFilledAndStroked);
             },
             {{60, 10, kWhite}, {79, 29, kWhite}, {70, 20, kAccent}, {61, 11, kAccent}, {80, 20, kDark}}},
            {"stroked triangle",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawPolygon(kTriangle, 3); },
             {{20, 40, kWhite}, {10, 50, kWhite}, {10, 40, kWhite}, {14, 44, kDark}, {31, 40, kDark}}},
            {"clip set under an offset is moved by it",
             [](CDrawContext& c) {
                 // The offset must come before the clip, since it is the clip's position that is
                 // tested: 0 to 5 moves to pixels 10 to 14.
                 c.setOffset(CPoint(10, 10));
                 c.setClipRect(CRect(0, 0, 5, 5));
                 c.setFillColor(kAccent);
                 // With the offset of 10 this covers 0 to 99, the whole image, so only the clip
                 // can keep a pixel dark.
                 c.fillRect(CRect(-10, -10, 90, 90));
             },
             {{10, 10, kAccent}, {14, 14, kAccent}, {15, 15, kDark}, {5, 5, kDark}, {50, 50, kDark}}},
            {"filled ellipse",
             [](CDrawContext& c) { c.setFillColor(kAccent); c.drawEllipse(CRect(50, 50, 70, 70), kDrawFilled); },
             {{60, 60, kAccent}, {50, 60, kAccent}, {69, 60, kAccent}, {50, 50, kDark}, {70, 60, kDark}}},
            {"pie from three o'clock clockwise",
             [](CDrawContext& c) { c.setFillColor(kAccent); c.drawPie(CRect(10, 70, 30, 90), 0.0f, 90.0f); },
             {{25, 85, kAccent}, {15, 75, kDark}, {25, 75, kDark}, {15, 85, kDark}}},
            {"stroked pie: both radii and the arc",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.drawPie(CRect(10, 10, 31, 31), 0.0f, 90.0f, kDrawStroked); },
             {{25, 20, kWhite}, {20, 25, kWhite}, {30, 20, kWhite}, {20, 30, kWhite}, {25, 25, kDark}, {15, 15, kDark}}},
            {"a wide pie on a flat ellipse keeps the circle's angles",
             [](CDrawContext& c) { c.setFillColor(kAccent); c.drawPie(CRect(0, 0, 80, 20), 45.0f, 45.0f); },
             // (51, 16) lies at 29 degrees as a ray from the centre, at 66 on the stretched circle.
             {{51, 16, kAccent}, {44, 18, kAccent}, {60, 14, kDark}, {30, 15, kDark}}},
            {"clip keeps drawing inside",
             [](CDrawContext& c) { c.setClipRect(CRect(0, 0, 50, 50)); c.setFillColor(kAccent); c.fillRect(CRect(0, 0, 100, 100)); },
             {{49, 49, kAccent}, {50, 50, kDark}, {60, 10, kDark}}},
            {"offset moves figures",
             [](CDrawContext& c) { c.setOffset(CPoint(5, 5)); c.setFillColor(kAccent); c.fillRect(CRect(0, 0, 2, 2)); },
             {{5, 5, kAccent}, {6, 6, kAccent}, {4, 4, kDark}, {7, 7, kDark}}},
            {"dashes of two widths with square caps: three on, one off",
             [](CDrawContext& c) { c.setFrameColor(kWhite); c.setLineStyle(kLineOnOffDash); c.drawLine(CPoint(10, 95), CPoint(40, 95)); },
             {{10, 95, kWhite}, {11, 95, kWhite}, {12, 95, kWhite}, {13, 95, kDark}, {14, 95, kWhite}}},
        };
        return table;
    }

private:
    // Open on the right: the probes check both ends and the corner at (30, 60), and (32, 65) shows
    // that the inside is not filled.
    static constexpr CPoint kBracket[4] = {{34, 60}, {30, 60}, {30, 70}, {34, 70}};
    // A five-pointed star traced in one go: even-odd leaves its centre empty.
    static constexpr CPoint kTriangle[3] = {{10, 40}, {30, 40}, {10, 60}};
    // The order of the points matters: top, lower right, upper left, upper right, lower left. The
    // edges cross and go round the centre twice, so even-odd leaves (50, 30) dark while the tip at
    // (50, 14) is filled. Listed in order round the outline, the same points would make a plain
    // pentagon with a filled centre.
    static constexpr CPoint kStar[5] = {{50, 10}, {62, 46}, {31, 24}, {69, 24}, {38, 46}};
};
