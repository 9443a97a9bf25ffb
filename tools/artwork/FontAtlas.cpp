// Glyphs come straight from FreeType's hinted grey bitmaps so the map's boxes match their ink.
#include "tools/artwork/FontAtlas.h"

#include <algorithm>
#include <cstdint>

// Builds the atlas and its glyph map together in the constructor. Each code in turn is rendered
// into a Rendered, given a box in the current row, recorded in the map, and its ink copied into
// the image by place. Rows fill from left to right, all one cell high. Trouble is gathered in a
// list instead of being thrown, so callers should look at problems() before using the result.
struct FontAtlas::Rendered {
    uint16_t code = 0;
    int left = 0;      // ink left edge relative to the pen
    int top = 0;       // ink top relative to the baseline (up is positive)
    int width = 0, rows = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width x rows
};

// Codes 32 to 125 make 94 entries and 163 the last; this order is also the order of the map's
// records.
std::vector<uint16_t> FontAtlas::characterCodes()
{
    std::vector<uint16_t> codes;
    for (uint16_t c = 32; c <= 125; ++c)
        codes.push_back(c);
    codes.push_back(163);
    return codes;
}

FontAtlas::Rendered FontAtlas::render(uint16_t code) const
{
    FT_Face face = style.face->ftFace();
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 9.5 pixels
    // become 608.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(style.pixelSize * 64), 72, 72);
    Rendered r;
    r.code = code;
    // Code 163 is the pound sign in Windows-1252 and in Unicode alike.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return r;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.width = static_cast<int>(bitmap.width);
    r.rows = static_cast<int>(bitmap.rows);
    // Rounds 64ths to whole pixels: 480, or 7.5 pixels, gives 512 >> 6 = 8.
    r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // The next load reuses the glyph slot, so the coverage is copied, without the padding that
    // pitch may include.
    r.coverage.resize(static_cast<size_t>(r.width) * r.rows);
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.width; ++x)
            r.coverage[static_cast<size_t>(y) * r.width + x] =
                bitmap.buffer[y * bitmap.pitch + x];
    const auto fixed = style.advances.find(code);
    if (fixed != style.advances.end())
        r.advance = fixed->second;
    // Runs after the hand-set advances and overrides them for digits. An advance of 6 widened to 8
    // moves the ink right by 1.
    if (code >= '0' && code <= '9' && style.digitAdvance > 0) {
        // Tabular digits: read-outs must not jitter when a value changes.
        r.left += (style.digitAdvance - r.advance) / 2;
        r.advance = style.digitAdvance;
    }
    return r;
}

void FontAtlas::place(const Rendered& glyph, int x, int y)
{
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Ink left of the pen widens the box: left = -2 starts the ink at x itself, while left = 1
    // leaves one empty column.
    const int boxLeft = std::min(0, glyph.left);
    bool clipped = false;
    for (int row = 0; row < glyph.rows; ++row) {
        // With the baseline at 12 and top 9, the ink starts in cell row 3. Rows outside the cell
        // are skipped, so they cannot touch the neighbours.
        const int cellRow = style.baseline - glyph.top + row;
        if (cellRow < 0 || cellRow >= style.cellHeight) {
            clipped = true;
            continue;
        }
        const int py = y + style.atlasYOffset + cellRow;
        auto* pixels = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int col = 0; col < glyph.width; ++col) {
            // Coverage 128 becomes 0x80808080.
            const uint32_t a = glyph.coverage[static_cast<size_t>(row) * glyph.width + col];
            // Premultiplied white: every channel carries the coverage.
            pixels[x + glyph.left - boxLeft + col] = a * 0x01010101u;
        }
    }
    cairo_surface_mark_dirty(surface);
    if (clipped)
        issues.push_back("glyph " + std::to_string(glyph.code) + " clipped by its cell");
}

FontAtlas::FontAtlas(const FontAtlasStyle& fontStyle)
    : style(fontStyle), image(std::make_unique<Canvas>(size, size))
{
    glyphMap.lineHeight = static_cast<uint16_t>(style.cellHeight);
    int x = 1, y = 1;
    for (uint16_t code : characterCodes()) {
        const Rendered glyph = render(code);
        const bool inked = glyph.width > 0 && glyph.rows > 0;
        // For left = -2 and width 7 the box is 7 wide with bearing 2. A glyph without ink, such as
        // the space, gets an empty box but still a record with its advance.
        const int boxLeft = inked ? std::min(0, glyph.left) : 0;
        const int boxWidth = inked ? glyph.left + glyph.width - boxLeft : 0;
        // One pixel between glyphs and between rows; the last column stays free as the first.
        if (x + boxWidth > size - 1) {
            x = 1;
            y += style.cellHeight + 1;
        }
        // The offset counts because place draws that far below y. When the atlas is full, the
        // remaining codes get no record.
        if (y + style.atlasYOffset + style.cellHeight > size) {
            issues.push_back("atlas full at glyph " + std::to_string(code));
            return;
        }
        GlyphRecord record;
        record.code = code;
        record.x = static_cast<uint16_t>(x);
        record.y = static_cast<uint16_t>(y);
        record.width = static_cast<uint16_t>(boxWidth);
        record.height = static_cast<uint16_t>(style.cellHeight);
        record.bearing = static_cast<uint16_t>(-boxLeft);
        // A negative advance would wrap to a huge unsigned value.
        record.advance = static_cast<uint16_t>(std::max(0, glyph.advance));
        glyphMap.glyphs.push_back(record);
        if (inked)
            place(glyph, x, y);
        x += boxWidth + 1;
    }
}
