// A font file opened with FreeType, usable both for direct glyph rendering and through cairo.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

class Typeface {
public:
    // Exits the program with a message when the file cannot be opened: the generator has no
    // sensible output without its fonts.
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    FT_Face ftFace() const { return face; }
    cairo_font_face_t* cairoFace() const { return cairoFontFace; }

private:
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFontFace = nullptr;
};

// The faces the artwork uses, from Debian's font packages (see tools/setup.sh).
struct Typefaces {
    Typefaces();
    Typeface sans;          // captions, buttons
    Typeface sansBold;      // wordmark
    Typeface condensed;     // small labels
    Typeface condensedBold; // section captions
    Typeface narrowBold;    // large read-out font
    Typeface narrow;        // small read-out font
};
