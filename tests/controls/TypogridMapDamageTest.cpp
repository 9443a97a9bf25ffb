// Fonts over missing, short, inconsistent and random glyph maps: no read outside the map or atlas.
#include "controls/CTypogridResource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "controls/CBMBitmap.h"
#include "tests/controls/RecordingContext.h"

namespace {

// Builds glyph maps byte by byte, lays fonts over them and checks what the fonts measure and draw.
// makeMap() turns Records into bytes, fontOver() puts a font with atlas resource 20000 over them,
// and a RecordingContext collects the draws, whose source rectangles are held against an atlas of
// 256 by 256. The damage is done to the bytes between the first two steps. Each font is released
// with forget() when its checks are done.
struct Record {
    uint16_t code, x, y, width, height, bearing, advance;
};

// Low byte first, whatever the byte order of the machine: 300 becomes 0x2c 0x01.
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A map with the given count in its header and the given records after it.
std::vector<uint8_t> makeMap(uint16_t count, const std::vector<Record>& records)
{
    std::vector<uint8_t> out = {'T', 'Y', 'P', 'O', 'G', 'R', 'I', 'D'};
    // Together with the eight letters these six values make a header of 20 bytes, with the count
    // in bytes 10 and 11.
    for (uint16_t v : {uint16_t(1), count, uint16_t(1), uint16_t(32), uint16_t(163), uint16_t(38)})
        put16(out, v);
    // A record takes 16 bytes, eight values with a zero after the code, so three records give a
    // map of 20 + 48 = 68 bytes.
    for (const Record& r : records)
        for (uint16_t v : {r.code, uint16_t(0), r.x, r.y, r.width, r.height, r.bearing, r.advance})
            put16(out, v);
    return out;
}

// The caller releases the returned font with forget(); the bitmap made here is left to the font.
CTypogridResource* fontOver(const std::vector<uint8_t>& map, int yOffset = 0)
{
    return new CTypogridResource(new CBMBitmap(CResourceDescription(20000)), map.data(),
                                 map.size(), yOffset);
}

const std::vector<Record> threeGlyphs = {
    {' ', 1, 1, 0, 38, 0, 5}, {'0', 10, 1, 12, 38, 0, 13}, {'1', 30, 1, 12, 38, 0, 13}};

void expectNoGlyphs(CTypogridResource& font)
{
    const TypogridGlyph g = font.getGlyph('0');
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.advance, 0);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(font.getMaxHeight(), 0);
    EXPECT_EQ(font.getStringWidth("0123"), 0);
    // Glyphs of width 0 fit even into a width of 0, so all four characters count.
    EXPECT_EQ(font.getCharsThatFit(0, "0123"), 4);
    RecordingContext context;
    font.drawString(&context, 0, 0, "0123", 0);
    EXPECT_TRUE(context.draws.empty());
}

TEST(TypogridMissingResources, AFontWithoutMapHasNoWidthsAndDrawsNothing)
{
    auto* absent = new CTypogridResource(29999, 0);
    expectNoGlyphs(*absent);
    EXPECT_FALSE(absent->getBitmap()->isLoaded());
    absent->forget();

    // The size is that of a header and 95 records, 20 + 95 * 16, so the null pointer has to be
    // noticed by itself and not through a size of 0.
    auto* nullMap = new CTypogridResource(new CBMBitmap(CResourceDescription(20000)), nullptr,
                                          1540, 0);
    expectNoGlyphs(*nullMap);
    nullMap->forget();
}

TEST(TypogridMissingResources, AMapWithoutAtlasStillMeasures)
{
    const std::vector<uint8_t> map = makeMap(3, threeGlyphs);
    auto* font = new CTypogridResource(new CBMBitmap(CResourceDescription(29999)), map.data(),
                                       map.size(), 0);
    // Widths come from the map alone: 13 + 13 = 26 although there is no bitmap to draw from.
    EXPECT_EQ(font->getStringWidth("01"), 26);
    RecordingContext context;
    font->drawString(&context, 0, 0, "01", 0);
    EXPECT_TRUE(context.draws.empty());
    font->forget();

    // Begins like a PNG but holds no image, so the bitmap object exists without pixels.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    font = new CTypogridResource(new CBMBitmap(garbage, sizeof garbage), map.data(), map.size(), 0);
    EXPECT_EQ(font->getStringWidth("10"), 26);
    font->drawString(&context, 0, 0, "01", 0);
    EXPECT_TRUE(context.draws.empty());
    font->forget();
}

TEST(TypogridDamagedMaps, OnlyRecordsPresentInFullAreRead)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int widthOf01; // "01": 13 per digit present, 5 for a digit falling back to the space
    };
    std::vector<uint8_t> partial = makeMap(3, threeGlyphs);
    partial.resize(partial.size() - 1); // the '1' record loses its last byte
    std::vector<uint8_t> shortHeader = makeMap(3, threeGlyphs);
    // One byte less than the 20 of a full header.
    shortHeader.resize(19);
    const Case cases[] = {
        {"complete", makeMap(3, threeGlyphs), 26},
        {"count larger than the records", makeMap(95, threeGlyphs), 26},
        {"last record cut short", partial, 13 + 5},
        {"count smaller than the records", makeMap(2, threeGlyphs), 13 + 5},
        {"header only", makeMap(95, {}), 0},
        {"header cut short", shortHeader, 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        CTypogridResource* font = fontOver(c.bytes);
        // A digit without a record takes the width of the space; where the space has no record
        // either, as with the bare header, the width is 0.
        EXPECT_EQ(font->getStringWidth("01"), c.widthOf01) << c.name;
        RecordingContext context;
        font->drawString(&context, 0, 0, "01", 0);
        for (const auto& draw : context.draws) {
            EXPECT_LE(draw.source.h + draw.destination.width(), 256) << c.name;
            EXPECT_LE(draw.source.v + draw.destination.height(), 256) << c.name;
        }
        font->forget();
    }
}

TEST(TypogridDamagedMaps, GlyphRectanglesOutsideTheAtlasAreNotDrawnButStillAdvance)
{
    // a runs past the right edge (250 + 12 = 262), b past the bottom (230 + 38 = 268) and c past
    // both. Undrawn, they still move the pen by 10 each, which puts d at 30 and e at 40.
    const std::vector<Record> records = {
        {' ', 1, 1, 0, 38, 0, 5},       {'a', 250, 1, 12, 38, 0, 10},
        {'b', 1, 230, 12, 38, 0, 10},   {'c', 65535, 65535, 65535, 65535, 0, 10},
        {'d', 10, 1, 12, 38, 0, 10},    {'e', 10, 218, 12, 38, 0, 10}};
    const std::vector<uint8_t> map = makeMap(6, records);
    CTypogridResource* font = fontOver(map);
    RecordingContext context;
    font->drawString(&context, 0, 0, "abcde", 0);
    ASSERT_EQ(context.draws.size(), 2u); // d, and e whose cell ends exactly at row 256
    EXPECT_EQ(context.draws[0].destination.left, 30);
    EXPECT_EQ(context.draws[1].destination.left, 40);
    font->forget();

    // The same 'e' read 4 rows lower leaves the atlas.
    font = fontOver(map, 4);
    // 218 + 4 + 38 = 260, past the last row.
    RecordingContext shifted;
    font->drawString(&shifted, 0, 0, "e", 0);
    EXPECT_TRUE(shifted.draws.empty());
    font->forget();
}

TEST(TypogridDamagedMaps, MoreThan127GlyphsAreAllIndexedAndLaterLowBytesWin)
{
    std::vector<Record> records;
    // 300 records are more than an 8-bit count or index can hold, signed or unsigned.
    for (uint16_t i = 0; i < 300; ++i)
        records.push_back({i, 1, 1, 1, 16, 0, static_cast<uint16_t>(i % 50 + 1)});
    const std::vector<uint8_t> map = makeMap(300, records);
    CTypogridResource* font = fontOver(map);
    // Codes run 0..299: low byte 0x41 occurs once, 0x10 twice (0x010 and 0x110).
    EXPECT_EQ(font->getGlyph('A').code, 0x41);
    EXPECT_EQ(font->getGlyph('\x10').code, 0x110);
    // Where char is signed this is -1, so the lookup has to go through an unsigned byte to find
    // 0xff.
    EXPECT_EQ(font->getGlyph(static_cast<char>(0xff)).code, 0xff);
    EXPECT_EQ(font->getMaxHeight(), 16);
    font->forget();
}

TEST(TypogridDamagedMaps, RandomBytesNeverLeadOutsideMapOrAtlas)
{
    // The fixed seed gives the same maps and texts on each run, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(random() % 600);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        if (bytes.size() > 11 && round % 2 == 0) {
            // These two bytes are the count. At most 599 bytes hold up to 36 full records, so a
            // count of 0 to 39 can lie on either side of what is present.
            bytes[10] = static_cast<uint8_t>(random() % 40); // plausible counts too
            bytes[11] = 0;
        }
        // Offsets of 0 to 4 rows move the source rectangles, so the bounds below are checked with
        // the shift included.
        CTypogridResource* font = fontOver(bytes, round % 5);
        std::string text;
        for (int i = 0; i < 20; ++i)
            text.push_back(static_cast<char>(random()));
        RecordingContext context;
        font->drawString(&context, 0, 0, text, round % 3);
        for (const auto& draw : context.draws) {
            EXPECT_GE(draw.source.h, 0);
            EXPECT_GE(draw.source.v, 0);
            EXPECT_LE(draw.source.h + draw.destination.width(), 256);
            EXPECT_LE(draw.source.v + draw.destination.height(), 256);
        }
        EXPECT_LE(font->getCharsThatFit(100, text), text.size());
        font->forget();
    }
}

} // namespace
