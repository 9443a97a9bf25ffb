// Pictures of the stock controls: selector and button strips (one state image per row) and the slider handle.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/Typeface.h"

#include <memory>
#include <string>
#include <vector>

class ControlArt {
public:
    explicit ControlArt(const Typefaces& faces);

    // A column of labelled rows; state s lights row s. The strip holds labels.size() states.
    std::unique_ptr<Canvas> selector(int width, int stateHeight,
                                     const std::vector<std::string>& labels,
                                     double fontSize = 8) const;
    // Two states, off and lit (a latching button).
    std::unique_ptr<Canvas> toggle(int width, int stateHeight, const std::string& label) const;
    // Two states, up and held (a momentary button).
    std::unique_ptr<Canvas> pushButton(int width, int stateHeight, const std::string& label) const;
    std::unique_ptr<Canvas> stopButton() const;
    std::unique_ptr<Canvas> playButton() const;
    std::unique_ptr<Canvas> pageSwitch() const;
    std::unique_ptr<Canvas> sliderHandle() const;

private:
    enum class Face { off, lit, up, held };
    void buttonFace(Canvas& canvas, double y, int width, int height, Face face) const;
    TextStyle labelStyle(int height, bool lit) const;

    const Typefaces& faces;
};
