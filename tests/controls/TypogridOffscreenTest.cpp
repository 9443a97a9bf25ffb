// Strings of the shipped large font drawn offscreen: the pixels are the atlas's, at the pen.
#include "controls/CTypogridResource.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/CBMBitmap.h"
#include "platform/gui/cairo/COffscreenContext.h"

namespace {

class OffscreenText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The atlas itself, drawn 1:1, is the reference for every glyph pixel.
        font->getBitmap()->draw(&atlas, CRect(0, 0, 256, 256));
        canvas.setFillColor(MakeCColor(36, 36, 36, 255));
        canvas.drawRect(CRect(0, 0, 240, 100), kDrawFilled);
        font->drawString(&canvas, 10, 5, "0123", 0);
        font->drawString(&canvas, 10, 50, "C#3 j", 0);
        font->drawString(&canvas, 230, 50, "1/16T", 2);
        canvas.savePng(OSTIN_TEST_OUTPUT_DIR "/typogrid-offscreen.png");
    }
    void TearDown() override { font->forget(); }

    CTypogridResource* font = new CTypogridResource(20000, 0);
    COffscreenContext atlas{256, 256};
    COffscreenContext canvas{240, 100};
};

// Over the dark fill, white at coverage a gives 36 + (255 - 36) a / 255.
int expectedGrey(int coverage)
{
    return 36 + (219 * coverage + 127) / 255;
}

TEST_F(OffscreenText, GlyphPixelsAreTheAtlasBlendedOverTheBackground)
{
    const TypogridGlyph zero = font->getGlyph('0');
    for (int gx = 0; gx < zero.width; ++gx) {
        for (int gy = 0; gy < zero.height; ++gy) {
            const int coverage = atlas.getPixel(zero.x + gx, zero.y + gy).alpha;
            const CColor drawn = canvas.getPixel(10 + gx, 5 + gy);
            ASSERT_NEAR(drawn.red, expectedGrey(coverage), 2) << gx << "," << gy;
            ASSERT_EQ(drawn.red, drawn.blue);
        }
    }
}

TEST_F(OffscreenText, StrokesAreWhiteAndCountersAndGapsStayDark)
{
    const TypogridGlyph zero = font->getGlyph('0');
    // Row through the middle of the digit: the left stroke is lit, the counter is not.
    const int row = 5 + 20;
    int brightest = 0, brightestX = 0;
    for (int x = 10; x < 10 + zero.width / 2; ++x) {
        if (canvas.getPixel(x, row).red > brightest) {
            brightest = canvas.getPixel(x, row).red;
            brightestX = x;
        }
    }
    EXPECT_GE(brightest, 240);
    EXPECT_EQ(canvas.getPixel(10 + zero.advance / 2, row).red, 36);
    // Above the cell and right of the last digit nothing was drawn.
    EXPECT_EQ(canvas.getPixel(brightestX, 4).red, 36);
    EXPECT_EQ(canvas.getPixel(10 + 4 * zero.advance + 2, row).red, 36);
}

TEST_F(OffscreenText, RightAlignedTextEndsAtItsX)
{
    int lastLit = 0;
    for (int x = 150; x < 240; ++x)
        for (int y = 50; y < 88; ++y)
            if (canvas.getPixel(x, y).red > 100)
                lastLit = x;
    EXPECT_LE(lastLit, 229);
    EXPECT_GE(lastLit, 224);
}

} // namespace
