// The cairo context against the probe table every backend's context is held to; the figures are
// saved side by side (cairo-figures.png) to set beside the GDI+ sheet from wine.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/cairo/COffscreenContext.h"
#include "tests/platform/gui/DrawingProbes.h"

namespace {

constexpr int32_t kTile = 100;
constexpr int32_t kColumns = 6;

TEST(DrawingProbes, CairoLightsThePixelsOfEveryFigure)
{
    const auto& figures = DrawingProbes::figures();
    const auto rows = static_cast<int32_t>((figures.size() + kColumns - 1) / kColumns);
    COffscreenContext sheet(kColumns * kTile, rows * kTile);
    cairo_t* cr = cairo_create(sheet.getImageSurface());
    int32_t index = 0;
    for (const DrawingProbes::Figure& f : figures) {
        COffscreenContext image(kTile, kTile);
        DrawingProbes::paintBackground(image);
        f.draw(image);
        for (const DrawingProbes::Probe& p : f.probes) {
            const CColor seen = image.getPixel(p.x, p.y);
            EXPECT_EQ(seen, p.expected) << f.what << " at " << p.x << "," << p.y << ": " << int(seen.red) << ","
                                        << int(seen.green) << "," << int(seen.blue) << "," << int(seen.alpha);
        }
        image.flush();
        cairo_set_source_surface(cr, image.getImageSurface(), (index % kColumns) * kTile, (index / kColumns) * kTile);
        cairo_paint(cr);
        ++index;
    }
    cairo_destroy(cr);
    EXPECT_TRUE(sheet.savePng((std::string(OSTIN_TEST_OUTPUT_DIR) + "/cairo-figures.png").c_str()));
}

}  // namespace
