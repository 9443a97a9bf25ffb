// Glyph-map reading and string drawing; every read of the map stays inside the bytes it has.
#include "controls/CTypogridResource.h"

#include <algorithm>
#include <limits>

#include "controls/CBMBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"
#include "platform/os/ResourceLoader.h"

namespace {

// Measures and draws text from a glyph map and its atlas picture. Both constructors end in
// indexGlyphs, which checks the map's length, fixes glyphCount and files each record number under
// its character byte. Measuring and drawing then go byte by byte through getGlyph to glyphAt,
// which decodes the record afresh from the map, so those bytes must stay valid as long as the
// font.
constexpr size_t kHeaderSize = 20;
constexpr size_t kRecordSize = 16;
constexpr size_t kGlyphCountAt = 10;

uint16_t read16(const uint8_t* bytes)
{
    // Low byte first whatever the machine's own order: 0x34, 0x12 gives 0x1234. Reading single
    // bytes also needs no alignment.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t clampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

CTypogridResource::CTypogridResource(int resourceId, int yOffset)
    : glyphBitmap(new CBMBitmap(CResourceDescription(resourceId))), atlasYOffset(yOffset)
{
    glyphBitmap->setAlpha(255);
    const ResourceData map = ResourceLoader::find(resourceId, "TYPOGRID_MAP");
    header = map.empty() ? nullptr : static_cast<const uint8_t*>(map.bytes);
    // Without a map resource the size is passed as 0, and the font ends up with no glyphs.
    indexGlyphs(header ? map.size : 0);
}

CTypogridResource::CTypogridResource(CBMBitmap* atlas, const uint8_t* map, size_t mapSize,
                                     int yOffset)
    : glyphBitmap(atlas), header(map), atlasYOffset(yOffset)
{
    if (glyphBitmap)
        glyphBitmap->setAlpha(255);
    indexGlyphs(header ? mapSize : 0);
}

CTypogridResource::~CTypogridResource()
{
    // Gives back the one reference the font holds; the map's bytes are not the font's to free.
    if (glyphBitmap)
        glyphBitmap->forget();
    glyphIndex.clear();
}

void CTypogridResource::indexGlyphs(size_t mapSize)
{
    if (!header || mapSize < kHeaderSize) {
        // Too short to hold even the header: a font without glyphs.
        header = nullptr;
        return;
    }
    glyphs = header + kHeaderSize;
    // A map shorter than its count claims holds only the records it has in full.
    const size_t present = (mapSize - kHeaderSize) / kRecordSize;
    // A 73-byte map claiming 10 glyphs has (73 - 20) / 16 = 3 whole records, so glyphCount is 3.
    // It must be set before the loop, because glyphAt refuses numbers at or above it.
    glyphCount = static_cast<uint16_t>(std::min<size_t>(read16(header + kGlyphCountAt), present));
    for (uint16_t i = 0; i < glyphCount; ++i) {
        const TypogridGlyph glyph = glyphAt(i);
        // Keyed by the low byte; a later record with the same byte replaces an earlier one.
        glyphIndex[static_cast<signed char>(glyph.code & 0xff)] = i;
        maxHeight = std::max<int32_t>(maxHeight, glyph.height);
    }
}

// A number out of range yields an all-zero glyph, which draws nothing and does not move the pen.
TypogridGlyph CTypogridResource::glyphAt(uint16_t number) const
{
    TypogridGlyph glyph;
    if (!glyphs || number >= glyphCount)
        return glyph;
    const uint8_t* record = glyphs + static_cast<size_t>(number) * kRecordSize;
    glyph.code = read16(record);
    glyph.reserved = read16(record + 2);
    glyph.x = read16(record + 4);
    glyph.y = read16(record + 6);
    glyph.width = read16(record + 8);
    glyph.height = read16(record + 10);
    glyph.bearing = read16(record + 12);
    glyph.advance = read16(record + 14);
    return glyph;
}

TypogridGlyph CTypogridResource::getGlyph(char c) const
{
    // The same signed key as in indexGlyphs, whether or not plain char is signed: byte 0xE9 is -23
    // in both places.
    const auto found = glyphIndex.find(static_cast<signed char>(c));
    return glyphAt(found == glyphIndex.end() ? 0 : found->second);
}

int32_t CTypogridResource::getStringWidth(const std::string& text) const
{
    int64_t width = 0;
    for (char c : text) {
        const TypogridGlyph glyph = getGlyph(c);
        width += static_cast<int64_t>(glyph.advance) - glyph.bearing;
    }
    // Summed in 64 bits, so a very long text stops at the int32 limit and does not wrap.
    return clampToInt32(width);
}

uint16_t CTypogridResource::getCharsThatFit(int maxWidth, const std::string& text) const
{
    int64_t width = 0;
    size_t count = 0;
    for (char c : text) {
        const TypogridGlyph glyph = getGlyph(c);
        width += static_cast<int64_t>(glyph.advance) - glyph.bearing;
        // An exact fit still counts: with glyphs 5 wide, a maxWidth of 10 or 14 gives 2. The first
        // glyph that goes over ends the count.
        if (width > maxWidth)
            break;
        ++count;
    }
    return static_cast<uint16_t>(std::min<size_t>(count, std::numeric_limits<uint16_t>::max()));
}

bool CTypogridResource::insideAtlas(const TypogridGlyph& glyph) const
{
    // A rectangle reaching outside the atlas is a corrupt map: nothing of it is drawn.
    const int64_t top = static_cast<int64_t>(glyph.y) + atlasYOffset;
    // The null test has to come first, as the size tests use the bitmap. Only top can be negative,
    // through the offset, since x is unsigned. A glyph at y 10, 12 high, with offset 30 needs an
    // atlas of at least 52 rows.
    return glyphBitmap && top >= 0 &&
           static_cast<int64_t>(glyph.x) + glyph.width <= glyphBitmap->getWidth() &&
           top + glyph.height <= glyphBitmap->getHeight();
}

void CTypogridResource::drawString(CDrawContext* context, int x, int y, const std::string& text,
                                   int alignment) const
{
    int64_t pen = x;
    // Centring a 25-pixel text on x = 100 starts the pen at 88, as the half is rounded down.
    if (alignment == kAlignCentre)
        pen -= getStringWidth(text) / 2;
    else if (alignment == kAlignRight)
        pen -= getStringWidth(text);
    // Glyph sizes are at most 65535, so with left and y inside half the int32 range the additions
    // for the rectangle's far edges can't overflow.
    constexpr int64_t limit = std::numeric_limits<int32_t>::max() / 2;
    for (char c : text) {
        const TypogridGlyph glyph = getGlyph(c);
        const int64_t left = pen - glyph.bearing;
        if (context && glyph.width > 0 && glyph.height > 0 && insideAtlas(glyph) &&
            left > -limit && left < limit && y > -limit && y < limit) {
            const CRect destination(static_cast<int32_t>(left), y,
                                    static_cast<int32_t>(left) + glyph.width, y + glyph.height);
            glyphBitmap->draw(context, destination, CPoint(glyph.x, glyph.y + atlasYOffset));
        }
        // The pen moves on even when the glyph was not drawn, so the characters after it keep
        // their places.
        pen += glyph.advance;
    }
}

void CTypogridResource::setAlpha(uint8_t alpha)
{
    if (glyphBitmap)
        glyphBitmap->setAlpha(alpha);
}

// Without an atlas this is 0, whatever was passed to setAlpha.
uint8_t CTypogridResource::getAlpha() const
{
    return glyphBitmap ? glyphBitmap->getAlpha() : 0;
}
