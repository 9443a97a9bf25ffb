// The frame background: logo strip, clock and neuron panel, voice panel and the lower panel.
#pragma once

#include "tools/artwork/ArtStyles.h"
#include "tools/artwork/Canvas.h"

#include <memory>

class BackgroundArt {
public:
    explicit BackgroundArt(const Typefaces& faces);
    std::unique_ptr<Canvas> paint() const;

private:
    void logo(Canvas& canvas) const;
    void clockPanel(Canvas& canvas) const;
    void neuronNetwork(Canvas& canvas) const;
    void voicePanel(Canvas& canvas) const;
    void lowerPanel(Canvas& canvas) const;

    const Typefaces& faces;
    ArtStyles styles;
};

// The product's emblem: a hexagon cell with a lit core, drawn at (cx, cy).
void drawEmblem(Canvas& canvas, double cx, double cy, double radius);
