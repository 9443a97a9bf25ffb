// Every picture of the editor by its file name in resources/, generated in memory.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/FontAtlas.h"
#include "tools/artwork/Typeface.h"

#include <map>
#include <memory>
#include <string>

class Artwork {
public:
    explicit Artwork(const Typefaces& faces);

    const Canvas& picture(const std::string& fileName) const;
    const FontAtlas& largeFont() const { return *large; }
    const FontAtlas& smallFont() const { return *small; }

    // Writes the pictures, atlases and glyph maps; false (with a message) on any failure.
    bool writeTo(const std::string& directory) const;

private:
    std::map<std::string, std::unique_ptr<Canvas>> pictures;
    std::unique_ptr<FontAtlas> large, small;
};
