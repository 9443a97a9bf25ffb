// Painted under every control: captions, panels and insets placed from the layout's rectangles.
#include "tools/artwork/BackgroundArt.h"

#include "tools/artwork/Layout.h"

#include <cmath>

namespace {
// Paints the editor's fixed backdrop on one window-sized canvas: the logo strip, three panels and
// the captions and sunken fields for the controls. paint() fixes the order, and each helper draws
// its panel before anything that lies on it. Most positions come from the layout's rectangles, so
// moving a control there moves its field too, while the panel boxes and several text positions are
// literals here that have to be adjusted by hand.
constexpr Box clockNeuronPanel{6, 50, 222, 278};
constexpr Box voicePanelBox{228, 50, 445, 278};
// Starts 6 pixels below the upper panels, the same gap that separates those two from each other.
constexpr Box lowerPanelBox{6, 284, 445, 420};
// Shared by the captions along the top of both upper panels, which keeps them on one line.
constexpr int captionBaseline = 68;

// The field behind a large-font read-out of the given character count.
Box readoutInset(const Box& control, int characters)
{
    // The width follows from the character count at 13 pixels each, not from the control's right
    // edge. Three characters reach from left - 4 to left + 43.
    return Box{control.left - 4, control.top + 1, control.left + 13 * characters + 4,
               control.bottom - 1};
}
} // namespace

// The small solid hexagon must come second or the large one would cover it. It scales with the
// radius: 11 gives an inner radius of 4.95.
void drawEmblem(Canvas& canvas, double cx, double cy, double radius)
{
    canvas.hexagon(cx, cy, radius, palette::dark, palette::accent, 2);
    canvas.hexagon(cx, cy, radius * 0.45, palette::accent, palette::accent, 0);
}

BackgroundArt::BackgroundArt(const Typefaces& typefaces) : faces(typefaces), styles(typefaces) {}

std::unique_ptr<Canvas> BackgroundArt::paint() const
{
    auto canvas = std::make_unique<Canvas>(layout::windowWidth, layout::windowHeight);
    // The plain fill goes first because everything after it paints over it. The neurons follow the
    // clock panel, whose fill would otherwise hide them.
    canvas->fillRect(0, 0, layout::windowWidth, layout::windowHeight, palette::window);
    logo(*canvas);
    clockPanel(*canvas);
    neuronNetwork(*canvas);
    voicePanel(*canvas);
    lowerPanel(*canvas);
    return canvas;
}

void BackgroundArt::logo(Canvas& canvas) const
{
    cairo_t* cr = canvas.context();
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 45);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.17, 0.17, 0.18);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.11, 0.11, 0.115);
    cairo_rectangle(cr, 0, 0, layout::windowWidth, 45);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // A one-pixel line centred on y 45.5 fills exactly pixel row 45, just below the shaded strip,
    // which ends at 45.
    canvas.line(0, 45.5, layout::windowWidth, 45.5, rgba(0, 0, 0, 160), 1);

    drawEmblem(canvas, 24, 23, 11);
    const TextStyle wordmark{&faces.sansBold, 22, palette::white, 0};
    canvas.text(wordmark, 42, 31, "Ostin");
    const TextStyle tagline{&faces.condensed, 9, palette::label, 0};
    // The tagline starts 10 pixels after the measured end of the wordmark, so it moves along when
    // that font or text changes.
    const double after = 42 + canvas.textWidth(wordmark, "Ostin") + 10;
    canvas.text(tagline, after, 31, "neural percussion synthesizer");
    const TextStyle vendor{&faces.condensedBold, 8, palette::label, 2};
    canvas.text(vendor, 437, 30, "BRIGHTMOOR", Align::right);
}

void BackgroundArt::clockPanel(Canvas& canvas) const
{
    using namespace layout;
    drawPanel(canvas, clockNeuronPanel);
    canvas.text(styles.section, 14, captionBaseline, "CLOCK");
    drawInset(canvas, readoutInset(tempo, 3));
    canvas.text(styles.small, 65, 100, "bpm");
    canvas.text(styles.section, clockRate.centreX() + 1, captionBaseline, "RATE", Align::centre);
    // The midpoint between the left edge of stop and the right edge of play, which centres the
    // caption over the pair.
    const double transportCentre = (stop.left + play.right) / 2.0;
    canvas.text(styles.section, transportCentre, captionBaseline, "TRANSPORT", Align::centre);
    canvas.text(styles.label, (stop.left + stop.right) / 2.0, 104, "stop", Align::centre);
    canvas.text(styles.label, (play.left + play.right) / 2.0, 104, "play", Align::centre);
    canvas.line(clockNeuronPanel.left + 6, 111.5, clockNeuronPanel.right - 6, 111.5,
                palette::panelEdge, 1);
    canvas.text(styles.section, 14, 125, "NEURONS");
}

void BackgroundArt::neuronNetwork(Canvas& canvas) const
{
    using namespace layout;
    // The neuron control's hexagon is one pixel wider on the right, so its centre is at +0.5.
    auto x = [](int v) { return neuronCentreX(v) + 0.5; };
    auto y = [](int v) { return neuronCentreY(v) + 0.0; };
    const Rgba wire = rgba(255, 255, 255, 34);
    // Joins each outer neuron to the next; for 6 the next is 6 % 6 + 1 = 1, which closes the ring.
    for (int v = 1; v <= 6; ++v) {
        const int next = v % 6 + 1;
        canvas.line(x(v), y(v), x(next), y(next), wire, 1.5);
    }
    // Joins 1-4, 2-5 and 3-6. Going on to 6 would draw each line twice, and the translucent wire
    // would look brighter there.
    for (int v = 1; v <= 3; ++v)
        canvas.line(x(v), y(v), x(v + 3), y(v + 3), wire, 1.5);
    for (int v = 0; v < 7; ++v)
        canvas.hexagon(x(v), y(v), 21.5, palette::inset, rgba(0, 0, 0, 90), 1);
}

void BackgroundArt::voicePanel(Canvas& canvas) const
{
    using namespace layout;
    drawPanel(canvas, voicePanelBox);
    const Box voiceField = readoutInset(voiceSelect, 1);
    const Box thresholdField = readoutInset(threshold, 1);
    // Unlike the two fields above, this one follows the control's own right edge and not a number
    // of characters.
    const Box pitchField{pitch.left - 4, pitch.top + 1, pitch.right + 4, pitch.bottom - 1};
    for (const Box& field : {voiceField, thresholdField, pitchField})
        drawInset(canvas, field);
    canvas.text(styles.section, voiceField.centreX() + 1, captionBaseline, "VOICE", Align::centre);
    canvas.text(styles.section, thresholdField.centreX() + 1, captionBaseline, "THRSH",
                Align::centre);
    canvas.text(styles.section, pitchField.centreX(), captionBaseline, "PITCH", Align::centre);

    const Box envelopes[2] = {ampEnvelope, pitchEnvelope};
    const char* envelopeNames[2] = {"AMP EG", "PITCH EG"};
    for (int i = 0; i < 2; ++i) {
        // The inset fills its whole box, so the grid and the name have to come after it. Four
        // columns by two rows give three vertical lines and one horizontal.
        drawInset(canvas, envelopes[i]);
        drawGrid(canvas, envelopes[i], 4, 2);
        canvas.text(styles.small, envelopes[i].right - 4, envelopes[i].top + 10,
                    envelopeNames[i], Align::right);
    }
    const Box pads[2] = {fmPad, timbrePad};
    const char* padNames[2] = {"FM", "TIMBRE"};
    for (int i = 0; i < 2; ++i) {
        drawInset(canvas, pads[i]);
        drawGrid(canvas, pads[i], 8, 4);
        canvas.text(styles.small, pads[i].left + 4, pads[i].top + 10, padNames[i]);
    }
    const std::pair<Box, const char*> sliders[4] = {
        {fmSend, "FM Send"}, {fmReceive, "FM Receive"},
        {ringSend, "Ring Send"}, {ringReceive, "Ring Receive"}};
    // Each name hangs 9 pixels below its slider's box, starting at the left edge.
    for (const auto& [box, name] : sliders)
        canvas.text(styles.label, box.left, box.bottom + 9, name);
}

void BackgroundArt::lowerPanel(Canvas& canvas) const
{
    using namespace layout;
    drawPanel(canvas, lowerPanelBox);
    canvas.text(styles.label, (pageSwitch.left + pageSwitch.right) / 2.0, 299, "Display",
                Align::centre);
    // Comes after the panel, whose fill would cover it.
    drawInset(canvas, display);
}
