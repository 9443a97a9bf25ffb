// The stock controls of the editor window: class, place, tag, picture and page of each.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/CRect.h"

enum class StockKind { MovieBitmap, MovieButton, KickButton, VerticalSwitch, VerticalSlider, SplashScreen };

// Which lower-panel page shows a control; Always for the rest of the window.
enum class PanelPage { Always, Mixer, Delay };

struct StockControlEntry {
    StockKind kind;
    CRect rect;
    int32_t tag;
    int32_t picture;  // resource id; the handle picture for sliders
    PanelPage page;
};

class OstinStockLayout {
public:
    // In creation order, which is also drawing order.
    static const std::vector<StockControlEntry>& controls();
    // Where the about picture shows when the strip at the top is clicked.
    static CRect aboutPictureRect() { return CRect(0, 50, 451, 279); }
    // The range of the level sliders' handle, in pixels.
    static constexpr int32_t kLevelHandleRange = 58;
};
