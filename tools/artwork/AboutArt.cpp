// About box: wordmark, one-line description and credits beside a drawing of the neuron network.
#include "tools/artwork/AboutArt.h"

#include "tools/artwork/BackgroundArt.h"

#include <cmath>

// Composes two finished pictures in memory, each on a new canvas that the caller owns. about()
// layers a shaded background, a border, the neuron drawing and then the texts, so later steps
// paint over earlier ones. The typefaces are kept by reference and must outlive this object.
AboutArt::AboutArt(const Typefaces& typefaces) : faces(typefaces), styles(typefaces) {}

void AboutArt::network(Canvas& canvas, double cx, double cy) const
{
    constexpr double spacing = 54;
    // Index 0 is the centre; 1 to 6 form the ring around it.
    double x[7] = {cx}, y[7] = {cy};
    for (int i = 1; i < 7; ++i) {
        // Starts at -90 degrees and adds 60 per step. As y grows downwards, node 1 sits at the top
        // and node 2 at the upper right, going clockwise.
        const double angle = -M_PI / 2 + (i - 1) * M_PI / 3;
        x[i] = cx + spacing * std::cos(angle);
        y[i] = cy + spacing * std::sin(angle);
    }
    const Rgba wire = rgba(255, 255, 255, 40);
    for (int i = 1; i < 7; ++i) {
        // i % 6 + 1 is the next ring node and turns 6 back into 1, which closes the ring.
        canvas.line(x[i], y[i], x[i % 6 + 1], y[i % 6 + 1], wire, 1.5);
        canvas.line(cx, cy, x[i], y[i], wire, 1.5);
    }
    // A pulse travelling from the centre: two lit paths, the rest at rest.
    canvas.line(cx, cy, x[1], y[1], palette::accent, 2);
    canvas.line(x[1], y[1], x[2], y[2], palette::accent, 2);
    // The nodes come after the wires so that they cover the line ends meeting at their centres.
    for (int i = 0; i < 7; ++i) {
        const bool lit = i == 0 || i == 1 || i == 2;
        canvas.hexagon(x[i], y[i], 14, palette::dark, lit ? palette::accent : palette::faintWhite,
                       lit ? 2.5 : 1);
        if (i == 0)
            canvas.hexagon(x[i], y[i], 6, palette::accent, palette::accent, 0);
    }
}

std::unique_ptr<Canvas> AboutArt::about() const
{
    auto canvas = std::make_unique<Canvas>(451, 229);
    cairo_t* cr = canvas->context();
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 229);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.16, 0.16, 0.17);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.09, 0.09, 0.095);
    cairo_rectangle(cr, 0, 0, 451, 229);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the one taken at
    // creation.
    cairo_pattern_destroy(shade);
    canvas->strokeRect(0, 0, 451, 229, palette::accent);

    // With ring radius 54 and hexagons of 14, the drawing spans about y 44 to 180 and stays inside
    // the 229-pixel height.
    network(*canvas, 372, 112);

    drawEmblem(*canvas, 44, 62, 16);
    canvas->text(TextStyle{&faces.sansBold, 34, palette::white, 0}, 70, 75, "Ostin");
    canvas->text(TextStyle{&faces.condensed, 11, palette::caption, 0}, 30, 108,
                 "Seven FM drum voices, played by a network of neurons.");
    const TextStyle credit{&faces.condensed, 9, palette::label, 0};
    canvas->text(credit, 30, 146, "Version 1.3  \xc2\xb7  percussion instrument for VST 2.4 hosts");
    canvas->text(credit, 30, 160, "Sound engine, sequencer and artwork by Brightmoor, Inc.");
    canvas->text(credit, 30, 174, "\xc2\xa9 Brightmoor, Inc. All rights reserved.");
    canvas->text(TextStyle{&faces.condensed, 8, rgba(255, 255, 255, 80), 0}, 30, 210,
                 "Click to close");
    return canvas;
}

std::unique_ptr<Canvas> AboutArt::connectionHint() const
{
    auto canvas = std::make_unique<Canvas>(69, 22);
    canvas->fillRoundRect(0, 0, 69, 22, 3, palette::accentWash);
    canvas->strokeRoundRect(0, 0, 69, 22, 3, palette::accent);
    const TextStyle text{&faces.condensed, 7, palette::white, 0};
    // 34.5 is half the width of 69, so both lines are centred.
    canvas->text(text, 34.5, 9, "Shift-click a", Align::centre);
    canvas->text(text, 34.5, 18, "neuron to link", Align::centre);
    return canvas;
}
