// The shipped fonts through CTypogridResource: metrics, fitting, alignment, y offset, unknown bytes.
#include "controls/CTypogridResource.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/CBMBitmap.h"
#include "tests/controls/RecordingContext.h"

namespace {

// Resource ids from which the two fonts are loaded.
constexpr int kLargeFont = 20000;
constexpr int kSmallFont = 20001;

// The framework builds a new fixture for each test, so every test starts with its own pair of font
// objects.
class ShippedFonts : public ::testing::Test {
protected:
    // The second argument is the vertical offset into the atlas: 0 here, 4 for the small font.
    // Each object starts with one reference, held by the fixture.
    CTypogridResource* large = new CTypogridResource(kLargeFont, 0);
    CTypogridResource* small = new CTypogridResource(kSmallFont, 4);

    // The fonts are reference counted, so the fixture gives up its reference instead of deleting
    // them. A test that calls remember must call forget as well.
    ~ShippedFonts() override
    {
        large->forget();
        small->forget();
    }
};

TEST_F(ShippedFonts, LoadBothAtlasesAndTheirCellHeights)
{
    // Asserted rather than expected, because the next lines dereference the pointer.
    ASSERT_NE(large->getBitmap(), nullptr);
    EXPECT_TRUE(large->getBitmap()->isLoaded());
    EXPECT_EQ(large->getBitmap()->getWidth(), 256);
    EXPECT_EQ(large->getBitmap()->getHeight(), 256);
    EXPECT_TRUE(small->getBitmap()->isLoaded());
    EXPECT_EQ(large->getMaxHeight(), 38);
    EXPECT_EQ(small->getMaxHeight(), 16);
    EXPECT_EQ(large->getAlpha(), 255);
}

TEST_F(ShippedFonts, EveryCharacterOfTheMapHasItsOwnGlyph)
{
    for (const CTypogridResource* font : {large, small}) {
        for (int c = 33; c <= 125; ++c)
            EXPECT_EQ(font->getGlyph(static_cast<char>(c)).code, c) << c;
        // 163 doesn't fit a signed char and becomes negative there, so this holds only if the
        // lookup treats the character as an unsigned byte.
        EXPECT_EQ(font->getGlyph(static_cast<char>(163)).code, 163);
        EXPECT_EQ(font->getGlyph(' ').width, 0);
    }
}

TEST_F(ShippedFonts, DigitsShareOneAdvanceSoReadoutsDoNotJitter)
{
    const TypogridGlyph zero = large->getGlyph('0');
    EXPECT_EQ(zero.advance, 13);
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_EQ(large->getGlyph(c).advance, zero.advance) << c;
        EXPECT_EQ(large->getGlyph(c).bearing, 0) << c;
        EXPECT_EQ(small->getGlyph(c).advance, 5) << c;
    }
    EXPECT_EQ(large->getStringWidth("0123"), 4 * zero.advance);
    EXPECT_EQ(large->getStringWidth("0123"), 52);
}

TEST_F(ShippedFonts, StringWidthSubtractsBearings)
{
    const TypogridGlyph j = large->getGlyph('j');
    EXPECT_EQ(j.bearing, 1);
    EXPECT_EQ(j.advance, 6);
    struct Case {
        const char* text;
        int width;
    };
    // Each character adds advance minus bearing: "0j" is 13 + (6 - 1) = 18, and "1 0" is 13 + 5 +
    // 13 = 31.
    const Case cases[] = {{"", 0}, {"j", 5}, {"jj", 10}, {"0j", 18}, {" ", 5}, {"1 0", 31}};
    for (const Case& c : cases)
        EXPECT_EQ(large->getStringWidth(c.text), c.width) << c.text;
}

TEST_F(ShippedFonts, CharsThatFitStopAtTheFirstOverflow)
{
    struct Case {
        int maxWidth;
        const char* text;
        int count;
    };
    // An exact fit counts: two digits need 26, so 25 admits one and 26 admits two. "j" takes 5
    // after its bearing is subtracted, so it fits a width of 5.
    const Case cases[] = {{25, "0123", 1}, {26, "0123", 2}, {12, "0123", 0}, {13, "0123", 1},
                          {51, "0123", 3}, {52, "0123", 4}, {1000, "0123", 4}, {0, "0123", 0},
                          {-5, "0123", 0}, {10, "", 0},     {5, "j0", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(large->getCharsThatFit(c.maxWidth, c.text), c.count)
            << c.maxWidth << " " << c.text;
}

TEST_F(ShippedFonts, BytesOutsideTheMapActAsTheSpace)
{
    const TypogridGlyph space = large->getGlyph(' ');
    // The values include the neighbours of the map's edges: 0x7e follows 125, and 0xa2 is just
    // below 163.
    for (unsigned char byte : {0x00, 0x1f, 0x7e, 0x7f, 0x80, 0xa2, 0xff}) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(large->getGlyph(c).code, space.code) << int(byte);
        EXPECT_EQ(large->getStringWidth(std::string(1, c)), space.advance) << int(byte);
    }
    RecordingContext context;
    // The literal is split because a hex escape takes every hex digit after it, so "\xff0" would
    // be read as one escape. The two unknown bytes draw nothing but move the pen by 5 each, so the
    // zero lands at 110.
    large->drawString(&context, 100, 0, std::string("\x80\xff") + "0", 0);
    ASSERT_EQ(context.draws.size(), 1u);
    EXPECT_EQ(context.draws[0].destination.left, 100 + 2 * space.advance);
}

TEST_F(ShippedFonts, GlyphsLandAtThePenWithTheirAtlasSource)
{
    RecordingContext context;
    large->drawString(&context, 100, 50, "0j", 0);
    const TypogridGlyph zero = large->getGlyph('0');
    const TypogridGlyph j = large->getGlyph('j');
    ASSERT_EQ(context.draws.size(), 2u);
    // The bottom edge is the top plus the cell height, 50 + 38 = 88.
    EXPECT_EQ(context.draws[0].destination, CRect(100, 50, 100 + zero.width, 88));
    EXPECT_EQ(context.draws[0].source, CPoint(zero.x, zero.y));
    // j hangs one pixel left of the pen.
    EXPECT_EQ(context.draws[1].destination.left, 100 + zero.advance - 1);
    EXPECT_EQ(context.draws[1].destination.width(), j.width);
    EXPECT_EQ(context.draws[1].alpha, 255);
}

TEST_F(ShippedFonts, AlignmentMovesTheStart)
{
    struct Case {
        int alignment;
        const char* text;
        int firstLeft; // drawn at x = 200
    };
    // "j" is 5 wide (odd): centring moves it left by 2, and its glyph starts a pixel further.
    const Case cases[] = {{0, "0", 200},    {1, "0", 200 - 6},  {2, "0", 200 - 13},
                          {1, "j", 200 - 3}, {2, "j", 200 - 6}, {1, "00", 200 - 13},
                          {7, "0", 200},    {-1, "0", 200}};
    // Centring halves the width and rounds down: 13 / 2 gives 6. Right alignment of "j" moves left
    // by its width 5 and then its bearing 1. Alignments 7 and -1 start at x, as 0 does.
    for (const Case& c : cases) {
        RecordingContext context;
        large->drawString(&context, 200, 0, c.text, c.alignment);
        ASSERT_FALSE(context.draws.empty());
        EXPECT_EQ(context.draws[0].destination.left, c.firstLeft)
            << c.alignment << " " << c.text;
    }
}

TEST_F(ShippedFonts, SmallFontReadsItsAtlasFourRowsLower)
{
    const TypogridGlyph zero = small->getGlyph('0');
    EXPECT_EQ(zero.y, 1);
    RecordingContext context;
    small->drawString(&context, 0, 10, "0", 0);
    ASSERT_EQ(context.draws.size(), 1u);
    // Glyph row 1 plus the font's offset 4 gives source row 5. The destination is not shifted: it
    // runs from 10 to 10 + 16 = 26.
    EXPECT_EQ(context.draws[0].source, CPoint(zero.x, 5));
    EXPECT_EQ(context.draws[0].destination, CRect(0, 10, zero.width, 26));
}

TEST_F(ShippedFonts, OpacityReachesTheAtlasDraws)
{
    // The value is followed through the font, its bitmap and the recorded draw, since a break at
    // any of them would lose the opacity.
    large->setAlpha(77);
    EXPECT_EQ(large->getAlpha(), 77);
    EXPECT_EQ(large->getBitmap()->getAlpha(), 77);
    RecordingContext context;
    large->drawString(&context, 0, 0, "8", 0);
    ASSERT_EQ(context.draws.size(), 1u);
    EXPECT_EQ(context.draws[0].alpha, 77);
}

TEST_F(ShippedFonts, ReferencesKeepTheFontAlive)
{
    // The extra reference is returned below, which leaves the one that the fixture's destructor
    // releases.
    large->remember();
    EXPECT_EQ(large->getNbReference(), 2);
    large->forget();
    EXPECT_EQ(large->getNbReference(), 1);
}

} // namespace
