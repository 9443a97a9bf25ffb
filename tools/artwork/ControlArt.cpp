// Lit means accent behind white text; off means a dark face with faint text, so states read at a glance.
#include "tools/artwork/ControlArt.h"

#include <cmath>

namespace {
// Paints the control pictures, mostly as vertical strips with one image per state. A strip method
// creates a canvas as tall as all its states, then for each state works out its top, draws the
// face with buttonFace and puts the label or symbol over it. In two-state buttons image 0 is off
// or up and image 1 is lit or held; in the selector and page switch the state number is the lit
// row. The finished canvas belongs to the caller.
const Rgba upFace = rgba(56, 56, 58);
const Rgba upEdge = rgba(78, 78, 80);
const Rgba offEdge = rgba(64, 64, 66);
const Rgba litEdge = rgba(96, 150, 190);
const Rgba rowRule = rgba(20, 20, 21);
} // namespace

// Only a reference is kept, so the typefaces must outlive this object.
ControlArt::ControlArt(const Typefaces& typefaces) : faces(typefaces) {}

// Heights up to 10 pixels get size 7, taller ones 8. Tracking is 0, so Canvas::text draws the
// label in one call.
TextStyle ControlArt::labelStyle(int height, bool lit) const
{
    const double size = height <= 10 ? 7 : 8;
    return TextStyle{&faces.condensed, size, lit ? palette::white : palette::caption, 0};
}

// Draws one state's background at y, clipped to its own rectangle so that nothing spills into the
// neighbouring state. Lit and held look the same.
void ControlArt::buttonFace(Canvas& canvas, double y, int width, int height, Face face) const
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_rectangle(cr, 0, y, width, height);
    cairo_clip(cr);
    switch (face) {
    case Face::off:
        canvas.fillRoundRect(0, y, width, height, 2, palette::dark);
        canvas.strokeRoundRect(0, y, width, height, 2, offEdge);
        break;
    case Face::lit:
    case Face::held:
        canvas.fillRoundRect(0, y, width, height, 2, palette::accent);
        canvas.strokeRoundRect(0, y, width, height, 2, litEdge);
        break;
    case Face::up:
        canvas.fillRoundRect(0, y, width, height, 2, upFace);
        canvas.strokeRoundRect(0, y, width, height, 2, upEdge);
        // The half pixel centres the line on row y + 1, directly below the top edge, and the
        // 2-pixel ends keep it off the corners.
        canvas.line(2, y + 1.5, width - 2, y + 1.5, palette::panelHighlight, 1);
        break;
    }
    // Cairo clips intersect, so without this restore the next state, lying outside the old clip,
    // would not be drawn at all.
    cairo_restore(cr);
}

// Draws the whole column once per label, each time with a different row lit, so the strip is
// stateHeight times the number of labels high. The unlit face goes down first and the rows are
// drawn over it.
std::unique_ptr<Canvas> ControlArt::selector(int width, int stateHeight,
                                             const std::vector<std::string>& labels,
                                             double fontSize) const
{
    const int rows = static_cast<int>(labels.size());
    auto strip = std::make_unique<Canvas>(width, stateHeight * rows);
    for (int state = 0; state < rows; ++state) {
        const double top = state * stateHeight;
        buttonFace(*strip, top, width, stateHeight, Face::off);
        for (int row = 0; row < rows; ++row) {
            // Rows split the height as the switch splits its click positions.
            const int y0 = row * stateHeight / rows;
            // Integer division shares out the remainder without gaps: a height of 32 with 3 rows
            // gives the bounds 0, 10, 21 and 32, so the rows are 10, 11 and 11 high.
            const int y1 = (row + 1) * stateHeight / rows;
            const bool lit = row == state;
            if (lit) {
                // The accent is confined to this state's image, as in buttonFace, and the restore
                // lets later rows and states draw.
                cairo_save(strip->context());
                cairo_rectangle(strip->context(), 0, top, width, stateHeight);
                cairo_clip(strip->context());
                strip->fillRoundRect(0, top + y0, width, y1 - y0, 2, palette::accent);
                cairo_restore(strip->context());
            } else if (row > 0 && row - 1 != state) {
                // The rule lies on the row's top edge, and the row just below the lit one goes
                // without. With row 1 of 4 lit, only row 3 gets a rule.
                strip->line(2, top + y0 + 0.5, width - 2, top + y0 + 0.5, rowRule, 1);
            }
            // The narrow face keeps words like "reset" inside 20 pixels at a legible size.
            const TextStyle style{&faces.narrow, fontSize, lit ? palette::white : palette::caption,
                                  0};
            // The baseline sits 2.5 below the row's middle so that the letters straddle it: a row
            // from 10 to 21 has its middle at 15.5 and its baseline at 18.
            const double baseline = top + y0 + (y1 - y0) / 2.0 + 2.5;
            strip->text(style, width / 2.0, baseline, labels[row], Align::centre);
        }
    }
    return strip;
}

// Image 0 is the off face with a caption-coloured label, image 1 the lit face with a white one.
std::unique_ptr<Canvas> ControlArt::toggle(int width, int stateHeight,
                                           const std::string& label) const
{
    auto strip = std::make_unique<Canvas>(width, stateHeight * 2);
    for (int state = 0; state < 2; ++state) {
        const double top = state * stateHeight;
        buttonFace(*strip, top, width, stateHeight, state ? Face::lit : Face::off);
        const TextStyle style = labelStyle(stateHeight, state == 1);
        strip->text(style, width / 2.0, top + stateHeight / 2.0 + 2.5, label, Align::centre);
    }
    return strip;
}

std::unique_ptr<Canvas> ControlArt::pushButton(int width, int stateHeight,
                                               const std::string& label) const
{
    auto strip = std::make_unique<Canvas>(width, stateHeight * 2);
    for (int state = 0; state < 2; ++state) {
        const double top = state * stateHeight;
        buttonFace(*strip, top, width, stateHeight, state ? Face::held : Face::up);
        TextStyle style = labelStyle(stateHeight, state == 1);
        // labelStyle would give the up state the same caption colour as an off toggle; partly
        // transparent white replaces it.
        if (state == 0)
            style.colour = rgba(255, 255, 255, 190);
        strip->text(style, width / 2.0, top + stateHeight / 2.0 + 2.5, label, Align::centre);
    }
    return strip;
}

std::unique_ptr<Canvas> ControlArt::stopButton() const
{
    auto strip = std::make_unique<Canvas>(14, 28);
    for (int state = 0; state < 2; ++state) {
        const double top = state * 14;
        buttonFace(*strip, top, 14, 14, state ? Face::held : Face::up);
        // The 6-pixel square leaves 4 pixels on every side of the 14-pixel face.
        strip->fillRect(4, top + 4, 6, 6, state ? palette::white : rgba(200, 200, 200));
    }
    return strip;
}

std::unique_ptr<Canvas> ControlArt::playButton() const
{
    auto strip = std::make_unique<Canvas>(16, 34);
    cairo_t* cr = strip->context();
    for (int state = 0; state < 2; ++state) {
        // Each state is 17 pixels high, so the triangle's tip at 8.5 is exactly halfway down.
        const double top = state * 17;
        buttonFace(*strip, top, 16, 17, state ? Face::held : Face::up);
        const Rgba c = state ? palette::white : rgba(200, 200, 200);
        // Canvas keeps its colour setter private, so a shape drawn straight on the context sets
        // the source itself.
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_move_to(cr, 5.5, top + 4.5);
        cairo_line_to(cr, 11.5, top + 8.5);
        cairo_line_to(cr, 5.5, top + 12.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return strip;
}

std::unique_ptr<Canvas> ControlArt::pageSwitch() const
{
    constexpr int w = 49, h = 71;
    auto strip = std::make_unique<Canvas>(w, h * 2);
    const char* names[2] = {"MIXER", "DELAY"};
    for (int state = 0; state < 2; ++state) {
        const double top = state * h;
        buttonFace(*strip, top, w, h, Face::off);
        for (int row = 0; row < 2; ++row) {
            // Two rows of 35 pixels start at 0 and 36, filling the height of 71 and leaving row 35
            // between them for the rule drawn after the loop.
            const double y0 = top + row * 36;
            const double rowHeight = 35;
            const bool lit = row == state;
            if (lit)
                strip->fillRoundRect(1, y0 + 1, w - 2, rowHeight - 1, 2, palette::accent);
            // A small lamp above each name.
            strip->fillRoundRect(w / 2.0 - 5, y0 + 9, 10, 3, 1,
                                 lit ? palette::white : rgba(70, 70, 72));
            TextStyle style{&faces.condensedBold, 8, lit ? palette::white : palette::caption,
                            1};
            strip->text(style, w / 2.0, y0 + 25, names[row], Align::centre);
        }
        strip->line(3, top + 35.5, w - 3, top + 35.5, rowRule, 1);
    }
    return strip;
}

// A single image, not a strip. The body is 18 pixels wide on a 20-pixel canvas, so the first and
// last columns stay transparent. The 2-pixel line centred on y = 4 covers rows 3 and 4, the middle
// of the 8.
std::unique_ptr<Canvas> ControlArt::sliderHandle() const
{
    auto handle = std::make_unique<Canvas>(20, 8);
    cairo_t* cr = handle->context();
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, 8);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.62, 0.62, 0.63);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.36, 0.36, 0.37);
    cairo_rectangle(cr, 1, 0, 18, 8);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so only ours is released here.
    cairo_pattern_destroy(body);
    handle->strokeRect(1, 0, 18, 8, rgba(20, 20, 21));
    // The line across the middle marks the value.
    handle->line(2, 4, 18, 4, palette::white, 2);
    return handle;
}
