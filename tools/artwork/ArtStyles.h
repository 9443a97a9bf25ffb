// Text styles and panel shapes shared by the background, the pages and the about picture.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Typeface.h"

struct ArtStyles {
    explicit ArtStyles(const Typefaces& faces)
        : section{&faces.condensedBold, 8, palette::caption, 1},
          label{&faces.condensed, 8, palette::label, 0},
          small{&faces.condensed, 7, palette::label, 0}
    {
    }
    TextStyle section; // capitals naming a group of controls
    TextStyle label;   // names of single controls
    TextStyle small;
};

// A raised panel with a soft top highlight.
inline void drawPanel(Canvas& canvas, const Box& box)
{
    canvas.fillRoundRect(box.left, box.top, box.width(), box.height(), 4, palette::panel);
    canvas.strokeRoundRect(box.left, box.top, box.width(), box.height(), 4, palette::panelEdge);
    canvas.line(box.left + 4, box.top + 1.5, box.right - 4, box.top + 1.5,
                palette::panelHighlight, 1);
}

// A sunken field: darker fill, dark top edge, a faint lower lip.
inline void drawInset(Canvas& canvas, const Box& box)
{
    canvas.fillRect(box.left, box.top, box.width(), box.height(), palette::inset);
    canvas.strokeRect(box.left, box.top, box.width(), box.height(), palette::insetEdge);
    canvas.line(box.left + 1, box.bottom + 0.5, box.right - 1, box.bottom + 0.5,
                palette::panelHighlight, 1);
}

// Faint grid lines inside a box, columns x rows cells.
inline void drawGrid(Canvas& canvas, const Box& box, int columns, int rows)
{
    for (int i = 1; i < columns; ++i) {
        const double x = box.left + (box.width() * i) / columns + 0.5;
        canvas.line(x, box.top + 1, x, box.bottom - 1, palette::gridLine, 1);
    }
    for (int i = 1; i < rows; ++i) {
        const double y = box.top + (box.height() * i) / rows + 0.5;
        canvas.line(box.left + 1, y, box.right - 1, y, palette::gridLine, 1);
    }
}
