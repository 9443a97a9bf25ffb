// Page pictures are drawn in window coordinates shifted to the display area's corner.
#include "tools/artwork/PageArt.h"

#include "tools/artwork/Layout.h"

#include <string>

namespace {
// Paints the fixed backdrop of the two display pages; slider handles and read-out text are not
// drawn here. Each page starts as a blank canvas of the display's size, and frames, captions and
// grid lines then go on top in painting order. Positions come from window rectangles, so each must
// lose this origin before it reaches the canvas, either through local or by a direct subtraction.
constexpr int originX = layout::display.left;
constexpr int originY = layout::display.top;
constexpr int headerBaseline = 306 - originY;

Box local(const Box& b)
{
    return Box{b.left - originX, b.top - originY, b.right - originX, b.bottom - originY};
}
} // namespace

PageArt::PageArt(const Typefaces& typefaces) : styles(typefaces) {}

std::unique_ptr<Canvas> PageArt::blankPage() const
{
    auto page = std::make_unique<Canvas>(layout::display.width(), layout::display.height());
    page->fillRect(0, 0, page->width(), page->height(), rgba(38, 38, 39));
    page->strokeRect(0, 0, page->width(), page->height(), palette::insetEdge);
    return page;
}

void PageArt::levelFrame(Canvas& page, const Box& windowBox) const
{
    const Box b = local(windowBox);
    page.fillRoundRect(b.left, b.top, b.width(), b.height(), 2, rgba(31, 31, 32));
    page.strokeRoundRect(b.left, b.top, b.width(), b.height(), 2, rgba(58, 58, 60));
    // Kept fractional so an odd width still centres. Voice 0's frame becomes 44..64 by 56..114,
    // which puts mid at 54 and the slot at 52..56 by 60..110.
    const double mid = b.left + b.width() / 2.0;
    page.fillRect(mid - 2, b.top + 4, 4, b.height() - 8, rgba(12, 12, 13));
    // Scale ticks either side of the slot, the top one brighter (full level).
    for (int i = 0; i <= 4; ++i) {
        // Five ticks span the slot from end to end: a 50 pixel slot starting at 60 gets them at
        // 60.5, 73, 85.5, 98 and 110.5.
        const double y = b.top + 4 + i * (b.height() - 8) / 4.0 + 0.5;
        const Rgba tick = i == 0 ? palette::faintWhite : rgba(255, 255, 255, 45);
        page.line(b.left + 3, y, mid - 4, y, tick, 1);
        page.line(mid + 4, y, b.right - 3, y, tick, 1);
    }
}

void PageArt::column(Canvas& page, int centreX, const char* name) const
{
    page.text(styles.label, centreX - originX, headerBaseline, name, Align::centre);
}

std::unique_ptr<Canvas> PageArt::mixer() const
{
    using namespace layout;
    auto page = blankPage();
    for (int v = 0; v < 7; ++v) {
        column(*page, mixerColumn(v) + 16, ("Voice " + std::to_string(v)).c_str());
        levelFrame(*page, mixerLevel(v));
    }
    column(*page, masterLevel.centreX(), "Master");
    levelFrame(*page, masterLevel);
    page->line(4, 16.5, page->width() - 4, 16.5, palette::gridLine, 1);
    // Comes to 317.5, between voice 6's column, which ends at 298, and the master frame, which
    // starts at 331. The half keeps the 1 pixel line on one pixel column.
    const double split = masterLevel.left - 14 - originX + 0.5;
    page->line(split, 20, split, page->height() - 5, palette::gridLine, 1);

    // Voice 0 stands for all columns because they share their rows. A bottom of 323 gives baseline
    // 29; the tall level slider is captioned 33 below its top instead.
    const std::pair<int, const char*> rows[4] = {
        {mixerFxSend(0).bottom, "FX Snd"}, {mixerPan(0).bottom, "Pan"},
        {mixerMute(0).bottom, "M/S"}, {mixerLevel(0).top + 33, "Level"}};
    for (const auto& [bottom, name] : rows)
        page->text(styles.label, 5, bottom - originY - 1, name);
    return page;
}

std::unique_ptr<Canvas> PageArt::delay() const
{
    using namespace layout;
    auto page = blankPage();
    const std::pair<Box, const char*> delays[2] = {{leftDelay, "DELAY LEFT"},
                                                   {rightDelay, "DELAY RIGHT"}};
    const Box modes[2] = {leftDelayMode, rightDelayMode};
    for (int i = 0; i < 2; ++i) {
        const Box field = local(delays[i].first);
        // Narrower than the control itself: the left delay spans 6..76 on the page, its inset
        // 2..68.
        drawInset(*page, Box{field.left - 4, field.top + 1, field.left + 13 * 4 + 10,
                             field.bottom - 1});
        page->text(styles.section, field.left - 3, local(modes[i]).top + 10,
                   delays[i].second);
    }

    const Box grid = local(filterDisplay);
    drawInset(*page, grid);
    drawGrid(*page, grid, 8, 8);
    page->text(styles.small, grid.left + 4, grid.top + 10, "FEEDBACK / FILTER");

    const Box width = local(filterWidth);
    page->text(styles.label, width.left, width.bottom + 10, "Filter Width");
    column(*page, masterLevel.centreX(), "Return");
    levelFrame(*page, masterLevel);
    // Starts right of the filter grid, whose top at y = 4 lies above this line.
    page->line(grid.right + 6, 16.5, page->width() - 4, 16.5, palette::gridLine, 1);
    const double split = masterLevel.left - 14 - originX + 0.5;
    page->line(split, 20, split, page->height() - 5, palette::gridLine, 1);
    return page;
}
