// Mock-ups place every picture at its layout rectangle and sketch the vector controls over them.
#include "tools/artwork/Preview.h"

#include "tools/artwork/GlyphMap.h"
#include "tools/artwork/Layout.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A font read back from the written files, drawn the way the plug-in's font class draws.
class LoadedFont {
public:
    // Both files must load for ok() to be true. On failure cairo returns a surface in an error
    // state, not a null pointer, so the status is what tells, and the destructor can destroy the
    // surface either way.
    LoadedFont(const std::string& base, int yOffset) : atlasYOffset(yOffset)
    {
        std::vector<uint8_t> bytes;
        valid = readBytes(base + ".map", bytes) && GlyphMap::decode(bytes, map);
        atlas = cairo_image_surface_create_from_png((base + ".png").c_str());
        valid = valid && cairo_surface_status(atlas) == CAIRO_STATUS_SUCCESS;
    }
    ~LoadedFont() { cairo_surface_destroy(atlas); }
    // The atlas is destroyed once, by its one owner; a copied pointer would be destroyed twice.
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;

    bool ok() const { return valid; }

    int width(const std::string& s) const
    {
        int w = 0;
        for (char c : s) {
            const GlyphRecord& g = glyph(c);
            w += g.advance - g.bearing;
        }
        return w;
    }

    // Here y is the top of the glyph cell, not the baseline. Alignment 1 centres the text on x, 2
    // ends it there, and other values start it there.
    void draw(Canvas& canvas, int x, int y, const std::string& s, int alignment = 0) const
    {
        if (alignment == 1)
            x -= width(s) / 2;
        else if (alignment == 2)
            x -= width(s);
        cairo_t* cr = canvas.context();
        for (char c : s) {
            const GlyphRecord& g = glyph(c);
            const int left = x - g.bearing;
            // A cairo clip can only shrink, so each glyph needs its own save and restore;
            // otherwise the next glyph would be cut to this one's rectangle.
            cairo_save(cr);
            cairo_rectangle(cr, left, y, g.width, g.height);
            cairo_clip(cr);
            // Shifts the whole atlas so that the glyph's cell lands under the clip. With g.x = 40,
            // g.y = 10 and an offset of 4, drawing at (100, 50) puts the atlas corner at (60, 36),
            // and its pixel (40, 14) falls on (100, 50).
            cairo_set_source_surface(cr, atlas, left - g.x, y - (g.y + atlasYOffset));
            cairo_paint(cr);
            cairo_restore(cr);
            x += g.advance;
        }
    }

    cairo_surface_t* surface() const { return atlas; }

private:
    const GlyphRecord& glyph(char c) const
    {
        // Static because glyph returns a reference, which must outlive the call even when the map
        // is empty.
        static const GlyphRecord none{};
        // Where char is signed, '\xa3' is negative; the cast turns it back into code 163 before
        // the lookup.
        const GlyphRecord* g = map.find(static_cast<uint8_t>(c));
        if (g)
            return *g;
        return map.glyphs.empty() ? none : map.glyphs[0];
    }

    GlyphMap map;
    cairo_surface_t* atlas = nullptr;
    int atlasYOffset;
    bool valid = false;
};

// A strip stacks its states from top to bottom, each as high as the box. For the 27 pixel
// clockMode box, state 2 is read from row 54.
void place(Canvas& canvas, const Canvas& strip, const Box& box, int state)
{
    canvas.paintPart(strip, 0, state * box.height(), box.width(), box.height(), box.left,
                     box.top);
}

// The cell is aligned by its bottom edge and may start above the box: tempo ends at 107, so its
// text cell starts at 69 although the box starts at 76.
void readout(Canvas& canvas, const LoadedFont& font, const Box& box, const std::string& text)
{
    font.draw(canvas, box.left, box.bottom - layout::largeCell, text);
}

// Value runs from 0 to 1. A plain bar grows from the left edge, while a pan bar grows from the
// centre towards the value.
void barSlider(Canvas& canvas, const Box& b, double value, bool pan)
{
    canvas.fillRect(b.left, b.top, b.width(), b.height(), palette::dark);
    const int x = static_cast<int>((b.width() - 1) * value);
    int barLeft = b.left, barRight = b.left + x;
    if (pan) {
        const int c = (b.left + b.right) / 2;
        // Orders the two ends so the width never goes negative. Voice 0's pan box has its centre
        // at 123: value 0.8 fills 123..131 and 0.3 fills 116..123.
        if (c < barRight)
            barLeft = c;
        else {
            barLeft = barRight;
            barRight = c;
        }
    }
    canvas.fillRect(barLeft, b.top, barRight - barLeft, b.height() - 1, palette::grey);
    canvas.strokeRect(b.left, b.top, b.width(), b.height(), palette::grey);
}

// Layers go from the outside in: body, flash outline, threshold ring, then the selection mark,
// whose radius of 8 fits inside the ring's 12.
void neuron(Canvas& canvas, int voice, int threshold, bool selected, double flash)
{
    const double cx = layout::neuronCentreX(voice) + 0.5, cy = layout::neuronCentreY(voice);
    canvas.hexagon(cx, cy, 18, palette::dark, palette::faintWhite, 1);
    if (flash > 0)
        canvas.hexagon(cx, cy, 18, rgba(0, 0, 0, 0), rgba(65, 122, 163, int(255 * flash)), 3);
    cairo_t* cr = canvas.context();
    cairo_set_source_rgba(cr, 1, 1, 1, 100 / 255.0);
    cairo_set_line_width(cr, 3);
    // Threshold is the number of ring sides drawn, hence one more point than sides. The ring
    // starts at the bottom and runs clockwise, since y grows downwards; 6 closes the hexagon, and
    // 0 leaves a lone start point that strokes nothing.
    for (int i = 0; i <= threshold; ++i) {
        const double angle = M_PI / 2 + i * M_PI / 3;
        const double px = cx + 12 * std::cos(angle), py = cy + 12 * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
    if (selected)
        canvas.hexagon(cx, cy, 8, palette::accent, palette::accent, 0);
}

// Attack is a fraction of the inner width, decay a fraction of what is left to the right of the
// peak, so values within 0 to 1 keep both handles inside the box. For ampEnvelope, 0.1 and 0.7 put
// the peak at 247.4 and the end at about 306.6.
void envelope(Canvas& canvas, const Box& b, double attack, double decay)
{
    const double bottom = b.bottom - 3, top = b.top + 5;
    const double peakX = b.left + 3 + attack * (b.width() - 6);
    const double endX = peakX + decay * (b.right - 3 - peakX);
    cairo_t* cr = canvas.context();
    for (double x = b.left + 3; x < endX; x += 1) {
        double yv;
        // With attack 0 the peak lies on the left inset and this branch is not entered, which
        // avoids dividing by zero.
        if (x < peakX)
            yv = bottom - (bottom - top) * (x - b.left - 3) / (peakX - b.left - 3);
        else
            yv = top + (bottom - top) * std::pow((x - peakX) / (endX - peakX), 0.5);
        // The step of 1 gives each pixel column a single line; overlapping lines would darken the
        // translucent wash in stripes.
        canvas.line(std::floor(x) + 0.5, bottom, std::floor(x) + 0.5, yv, palette::accentWash, 1);
    }
    cairo_set_source_rgba(cr, palette::grey.r, palette::grey.g, palette::grey.b, 1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, b.left + 3, bottom);
    cairo_line_to(cr, peakX, top);
    for (double x = peakX; x <= endX; x += 1)
        cairo_line_to(cr, x, top + (bottom - top) * std::pow((x - peakX) / (endX - peakX), 0.5));
    cairo_stroke(cr);
    for (double hx : {peakX, endX}) {
        // Exact comparison of doubles works because hx is a copy of peakX, not a recomputed value.
        const double hy = hx == peakX ? top : bottom;
        canvas.fillRect(std::floor(hx) - 3, std::floor(hy) - 3, 6, 6, palette::dark);
        canvas.strokeRect(std::floor(hx) - 3, std::floor(hy) - 3, 6, 6, palette::grey);
    }
}

// Both values run from 0 to 1, with y counted from the bottom, hence the flip. In fmPad, (0.3,
// 0.6) lands at about (267.7, 190.6).
void padHandle(Canvas& canvas, const Box& b, double x, double y)
{
    const double px = b.left + 5 + x * (b.width() - 10), py = b.top + 5 + (1 - y) * (b.height() - 10);
    cairo_t* cr = canvas.context();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    // The current path must be empty here, or cairo would join its last point to the arc with a
    // line.
    cairo_arc(cr, px, py, 4.5, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// Sample filter setting: a bar about 35 pixels wide around a centre mark, with a three-stroke
// bracket bulging 5 pixels outwards at each end.
void filterMarks(Canvas& canvas)
{
    const Box& b = layout::filterDisplay;
    const double cx = b.left + 0.45 * b.width(), cy = b.top + 0.4 * b.height();
    const double half = b.width() * 0.3 * 0.5;
    canvas.line(cx - half, cy, cx + half, cy, palette::accent, 2);
    canvas.hexagon(cx, cy, 4, palette::accent, palette::accent, 2);
    canvas.line(cx - half, cy - 6, cx - half - 5, cy - 3, rgba(255, 255, 255, 200), 2);
    canvas.line(cx - half - 5, cy - 3, cx - half - 5, cy + 3, rgba(255, 255, 255, 200), 2);
    canvas.line(cx - half - 5, cy + 3, cx - half, cy + 6, rgba(255, 255, 255, 200), 2);
    canvas.line(cx + half, cy - 6, cx + half + 5, cy - 3, rgba(255, 255, 255, 200), 2);
    canvas.line(cx + half + 5, cy - 3, cx + half + 5, cy + 3, rgba(255, 255, 255, 200), 2);
    canvas.line(cx + half + 5, cy + 3, cx + half, cy + 6, rgba(255, 255, 255, 200), 2);
}

// The 8 pixels taken off the travel leave room for the handle at value 0. A 58 pixel slider has 50
// pixels of travel, so 0.75 places the handle 12 below the top, after truncation.
void levelHandle(Canvas& canvas, const Canvas& handle, const Box& b, double value)
{
    const int y = b.top + static_cast<int>((1 - value) * (b.height() - 8));
    canvas.paint(handle, b.left, y);
}

// The background with every control's rectangle outlined, to check that the painting lines up.
bool writeLayoutCheckImpl(const Canvas& background, const std::string& path)
{
    using namespace layout;
    Canvas check(windowWidth, windowHeight);
    check.paint(background, 0, 0);
    // A new control appears in the check only if it is added here. Controls on the lower pages are
    // covered just by the outline of display.
    std::vector<Box> boxes = {tempo, clockRate, clockMode, connectionMode, stop, play, hint,
                              clearAll, voiceSelect, threshold, pitch, copy, paste, midiOnly,
                              ampEnvelope, pitchEnvelope, fmPad, timbrePad, fmSend, fmReceive,
                              ringSend, ringReceive, pageSwitch, display, aboutStrip};
    for (const Box& b : neurons)
        boxes.push_back(b);
    for (const Box& b : boxes)
        check.strokeRect(b.left, b.top, b.width(), b.height(), rgba(255, 60, 60, 200));
    return check.writePng(path);
}

// Brackets either side of the selected voice's mixer column.
void selectedColumnBrackets(Canvas& canvas, int voice)
{
    // These numbers repeat the mixer grid by hand, one pixel right of mixerColumn and one above
    // the level slider, so they must follow a change in Layout.h. Voice 2 gives x0 = 184.
    const int x0 = 108 + 38 * voice, y0 = 348;
    cairo_t* cr = canvas.context();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x0 + 4.5, y0 + 0.5);
    cairo_line_to(cr, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr, x0 + 0.5, y0 + 59.5);
    cairo_line_to(cr, x0 + 4.5, y0 + 59.5);
    cairo_move_to(cr, x0 + 26.5, y0 + 0.5);
    cairo_line_to(cr, x0 + 30.5, y0 + 0.5);
    cairo_line_to(cr, x0 + 30.5, y0 + 59.5);
    cairo_line_to(cr, x0 + 26.5, y0 + 59.5);
    cairo_stroke(cr);
}

// Sample strings through both maps, then the atlases themselves.
bool writeFontSheet(const LoadedFont& large, const LoadedFont& small, const std::string& path)
{
    Canvas sheet(600, 680);
    sheet.fillRect(0, 0, 600, 680, palette::dark);
    const char* samples[] = {"0123456789 120 020", "C#3 E6 C-2 A#-1", "0250 1/16T 1/8. 1/4 T",
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                             "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}\xa3", "jjj Wj gjy Hello"};
    // Running y position. Seven large lines end at 242, the centring test takes it to 282, seven
    // small lines to 380, and the atlases start at 388.
    int y = 4;
    for (const char* s : samples) {
        large.draw(sheet, 8, y, s);
        y += 34;
    }
    large.draw(sheet, 300, y, "centred 0123", 1);
    // Guide through the anchor x of the centred sample, which should straddle it.
    sheet.line(300.5, y, 300.5, y + 38, palette::accent, 1);
    y += 40;
    for (const char* s : samples) {
        small.draw(sheet, 8, y, s);
        y += 14;
    }
    // Outside its image a surface source is transparent, so painting the whole sheet leaves the
    // samples above intact.
    cairo_set_source_surface(sheet.context(), large.surface(), 8, y + 8);
    cairo_paint(sheet.context());
    cairo_set_source_surface(sheet.context(), small.surface(), 300, y + 8);
    cairo_paint(sheet.context());
    return sheet.writePng(path);
}

// Variant 0: the mixer page; 1: the delay page while wiring connections; 2: the mixer page
// playing, under the about box. Voice 2 is selected in each.
void drawMockup(Canvas& mock, const Artwork& art, const LoadedFont& large, int variant)
{
    using namespace layout;
    mock.paint(art.picture("background.png"), 0, 0);
    const bool delayPage = variant == 1;
    const bool wiring = variant == 1;
    mock.paint(art.picture(delayPage ? "delay-page.png" : "mixer-page.png"), display.left,
               display.top);
    // Doubling modulo 7 gives every neuron a different threshold. Voice 2 gets 4, which is also
    // what the voice panel's read-out below shows.
    for (int v = 0; v < 7; ++v)
        neuron(mock, v, (v * 2) % 7, v == 2, v == 0 ? 1.0 : (v == 4 ? 0.4 : 0.06));
    readout(mock, large, tempo, "120");
    place(mock, art.picture("clock-rate.png"), clockRate, 1);
    place(mock, art.picture("clock-mode.png"), clockMode, 2);
    place(mock, art.picture("connection-mode.png"), connectionMode, wiring ? 0 : 1);
    place(mock, art.picture("stop-button.png"), stop, 0);
    place(mock, art.picture("play-button.png"), play, variant == 2 ? 1 : 0);
    if (wiring) {
        place(mock, art.picture("connection-hint.png"), hint, 0);
        place(mock, art.picture("clear-all.png"), clearAll, 0);
    }
    place(mock, art.picture("page-switch.png"), pageSwitch, delayPage ? 1 : 0);
    place(mock, art.picture("copy-button.png"), copy, 0);
    place(mock, art.picture("paste-button.png"), paste, variant == 2 ? 1 : 0);
    place(mock, art.picture("midi-only.png"), midiOnly, variant == 2 ? 1 : 0);
    readout(mock, large, voiceSelect, "2");
    readout(mock, large, threshold, "4");
    readout(mock, large, pitch, variant == 2 ? "C#-2" : "C#3");
    // Derives a different fill for each bar from its position, within 0 to 1: fmSend has 472 % 7 =
    // 3, hence 0.5.
    for (const Box& b : {fmSend, fmReceive, ringSend, ringReceive})
        barSlider(mock, b, (b.left + b.top) % 7 / 6.0, false);
    envelope(mock, ampEnvelope, 0.1, 0.7);
    envelope(mock, pitchEnvelope, 0.02, 0.3);
    padHandle(mock, fmPad, 0.3, 0.6);
    padHandle(mock, timbrePad, 0.7, 0.2);
    const Canvas& handle = art.picture("slider-handle.png");
    if (delayPage) {
        place(mock, art.picture("delay-mode.png"), leftDelayMode, 0);
        place(mock, art.picture("delay-mode.png"), rightDelayMode, 1);
        readout(mock, large, leftDelay, "0250");
        readout(mock, large, rightDelay, "1/16T");
        place(mock, art.picture("fx-mute.png"), fxMute, 1);
        levelHandle(mock, handle, masterLevel, 0.6);
        barSlider(mock, filterWidth, 0.8, false);
        filterMarks(mock);
    } else {
        for (int v = 0; v < 7; ++v) {
            barSlider(mock, mixerFxSend(v), v / 6.0, false);
            // Shows the three pan cases: centred for voice 3, left for the other odd voices, right
            // for the even ones.
            barSlider(mock, mixerPan(v), v == 3 ? 0.5 : (v % 2 ? 0.3 : 0.8), true);
            levelHandle(mock, handle, mixerLevel(v), 0.75 - v * 0.08);
            place(mock, art.picture("mute-button.png"), mixerMute(v), v == 5);
            place(mock, art.picture("solo-button.png"), mixerSolo(v), v == 1);
        }
        levelHandle(mock, handle, masterLevel, 0.85);
        selectedColumnBrackets(mock, 2);
    }
    // Painted last because the about box covers controls drawn before it.
    if (variant == 2)
        mock.paint(art.picture("about.png"), aboutShown.left, aboutShown.top);
}

} // namespace

bool Preview::writeLayoutCheck(const std::string& path) const
{
    return writeLayoutCheckImpl(art.picture("background.png"), path);
}

// Keeps a reference, so the artwork must outlive this object.
Preview::Preview(const Artwork& artwork) : art(artwork) {}

// Fonts are read back from disk while pictures come from the artwork in memory, so the resources
// must be written first, as main does. Unreadable fonts end the run before anything is drawn.
bool Preview::write(const std::string& resourceDir, const std::string& outDir) const
{
    const LoadedFont large(resourceDir + "/font-large", 0);
    const LoadedFont small(resourceDir + "/font-small", 4);
    if (!large.ok() || !small.ok()) {
        std::fprintf(stderr, "ostin-artwork: cannot read the fonts back from %s\n",
                     resourceDir.c_str());
        return false;
    }
    bool ok = writeFontSheet(large, small, outDir + "/font-sheet.png");
    const char* names[3] = {"/mockup-mixer.png", "/mockup-delay.png", "/mockup-about.png"};
    for (int variant = 0; variant < 3; ++variant) {
        Canvas mock(layout::windowWidth, layout::windowHeight);
        drawMockup(mock, art, large, variant);
        // The write stands left of &&, so one failed picture still lets the rest be written while
        // the failure is kept in the result.
        ok = mock.writePng(outDir + names[variant]) && ok;
    }
    ok = writeLayoutCheck(outDir + "/layout-check.png") && ok;
    return ok;
}
