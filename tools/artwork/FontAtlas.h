// Renders a bitmap font: white glyphs with coverage alpha packed into a 256 x 256 atlas, and its map.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/GlyphMap.h"
#include "tools/artwork/Typeface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FontAtlasStyle {
    const Typeface* face;
    double pixelSize;
    int cellHeight;
    int baseline;      // row of the baseline inside the cell
    int atlasYOffset;  // glyph pixels lie this far below the rows the map names
    int digitAdvance;  // every digit gets this advance, ink centred (0: the face's own)
    std::map<uint16_t, int> advances; // advances set by hand, by character code
};

class FontAtlas {
public:
    static constexpr int size = 256;

    explicit FontAtlas(const FontAtlasStyle& style);

    const Canvas& atlas() const { return *image; }
    const GlyphMap& map() const { return glyphMap; }
    // Problems met while packing (a glyph clipped by its cell, the atlas overflowing).
    const std::vector<std::string>& problems() const { return issues; }

    // The 95 characters of both fonts in map order: printable ASCII up to the right brace
    // (the tilde has no place among 95 records), then the pound sign.
    static std::vector<uint16_t> characterCodes();

private:
    struct Rendered;
    Rendered render(uint16_t code) const;
    void place(const Rendered& glyph, int x, int y);

    FontAtlasStyle style;
    std::unique_ptr<Canvas> image;
    GlyphMap glyphMap;
    std::vector<std::string> issues;
};
