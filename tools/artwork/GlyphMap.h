// The glyph map of a bitmap font: a 20-byte header and 16-byte glyph records, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlyphRecord {
    uint16_t code = 0;
    uint16_t x = 0, y = 0;          // top-left in the atlas, before the font's atlas y offset
    uint16_t width = 0, height = 0;
    uint16_t bearing = 0;           // pixels drawn left of the pen
    uint16_t advance = 0;
};

struct GlyphMap {
    uint16_t firstCode = 32;
    uint16_t lastCode = 163;
    uint16_t lineHeight = 0;
    std::vector<GlyphRecord> glyphs;

    std::vector<uint8_t> encode() const;
    // Reads back what encode wrote; false on a short or inconsistent buffer.
    static bool decode(const std::vector<uint8_t>& bytes, GlyphMap& out);
    const GlyphRecord* find(uint16_t code) const;
};

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes);
