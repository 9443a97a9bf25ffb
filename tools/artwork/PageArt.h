// The two pages of the lower panel, each exactly covering the display area.
#pragma once

#include "tools/artwork/ArtStyles.h"
#include "tools/artwork/Canvas.h"

#include <memory>

class PageArt {
public:
    explicit PageArt(const Typefaces& faces);
    std::unique_ptr<Canvas> mixer() const;
    std::unique_ptr<Canvas> delay() const;

private:
    std::unique_ptr<Canvas> blankPage() const;
    // A level slider's frame at a window rectangle, painted in page coordinates.
    void levelFrame(Canvas& page, const Box& windowBox) const;
    void column(Canvas& page, int centreX, const char* name) const;

    ArtStyles styles;
};
