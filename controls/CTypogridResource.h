// A bitmap font: a PNG glyph atlas and a TYPOGRID_MAP glyph map sharing one resource id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/gui/CBaseObject.h"

class CBMBitmap;
class CDrawContext;

// One 16-byte record of the glyph map, decoded.
struct TypogridGlyph {
    uint16_t code = 0;
    uint16_t reserved = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bearing = 0; // pixels drawn left of the pen
    uint16_t advance = 0;
};

class CTypogridResource : public CBaseObject {
public:
    enum Alignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // Editor thread: loads atlas picture and glyph map with this id; the atlas is read
    // atlasYOffset rows below the positions the map gives.
    CTypogridResource(int resourceId, int atlasYOffset);
    // The same over a map held by the caller, which must outlive the font; the font takes
    // over the caller's reference to atlas (which may be null).
    CTypogridResource(CBMBitmap* atlas, const uint8_t* map, size_t mapSize, int atlasYOffset);
    ~CTypogridResource() override;

    // The record of c; characters outside the map get glyph 0, an empty map all zeros.
    virtual TypogridGlyph getGlyph(char c) const;
    virtual CBMBitmap* getBitmap() const { return glyphBitmap; }
    virtual int32_t getMaxHeight() const { return maxHeight; }
    // Draws text with the top of its cell at y; x is the left end, centre or right end as
    // alignment says (any other value: left).
    virtual void drawString(CDrawContext* context, int x, int y, const std::string& text,
                            int alignment) const;
    virtual void setAlpha(uint8_t alpha);
    virtual uint8_t getAlpha() const;
    // Sum of (advance - bearing) over the bytes of text.
    virtual int32_t getStringWidth(const std::string& text) const;
    // How many leading bytes of text fit in maxWidth.
    virtual uint16_t getCharsThatFit(int maxWidth, const std::string& text) const;

private:
    void indexGlyphs(size_t mapSize);
    TypogridGlyph glyphAt(uint16_t number) const;
    bool insideAtlas(const TypogridGlyph& glyph) const;

    CBMBitmap* glyphBitmap = nullptr;
    const uint8_t* header = nullptr;  // the map's bytes, used in place; null without a map
    const uint8_t* glyphs = nullptr;  // header + 20
    std::map<signed char, uint16_t> glyphIndex;
    int32_t maxHeight = 0;
    int32_t atlasYOffset = 0;
    uint16_t glyphCount = 0;          // records present in full in the map
};
