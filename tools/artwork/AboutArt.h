// The about picture shown under the logo strip, and the connection-mode hint.
#pragma once

#include "tools/artwork/ArtStyles.h"
#include "tools/artwork/Canvas.h"

#include <memory>

class AboutArt {
public:
    explicit AboutArt(const Typefaces& faces);
    std::unique_ptr<Canvas> about() const;
    std::unique_ptr<Canvas> connectionHint() const;

private:
    void network(Canvas& canvas, double cx, double cy) const;

    const Typefaces& faces;
    ArtStyles styles;
};
