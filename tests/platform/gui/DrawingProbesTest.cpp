// The cairo context against the probe table every backend's context is held to.
#include <gtest/gtest.h>

#include "platform/gui/cairo/COffscreenContext.h"
#include "tests/platform/gui/DrawingProbes.h"

namespace {

TEST(DrawingProbes, CairoLightsThePixelsOfEveryFigure)
{
    for (const DrawingProbes::Figure& f : DrawingProbes::figures()) {
        COffscreenContext image(100, 100);
        DrawingProbes::paintBackground(image);
        f.draw(image);
        for (const DrawingProbes::Probe& p : f.probes) {
            const CColor seen = image.getPixel(p.x, p.y);
            EXPECT_EQ(seen, p.expected) << f.what << " at " << p.x << "," << p.y << ": " << int(seen.red) << ","
                                        << int(seen.green) << "," << int(seen.blue) << "," << int(seen.alpha);
        }
    }
}

}  // namespace
