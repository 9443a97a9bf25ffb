// The panel's content: every control of the window, created in drawing order at its place
// with its tags, pictures and page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gui/CRect.h"

class CBMControlListener;
class CBMNeuron;
class CEGARControl;
class CTypogridResource;
class CView;
class CVMultiXYControl;
class OstinFilterControl;
class OstinHighlightFrame;
class OstinParameterManager;

// The controls the editor keeps pointers to, and the views of the two lower-panel pages.
struct OstinPanel {
    std::array<CBMNeuron*, 7> neurons{};
    OstinFilterControl* filterDisplay = nullptr;
    CVMultiXYControl* fmPad = nullptr;
    CVMultiXYControl* timbrePad = nullptr;
    CEGARControl* pitchEnvelope = nullptr;
    CEGARControl* ampEnvelope = nullptr;
    std::vector<CView*> mixerPageViews;
    std::vector<CView*> delayPageViews;
};

struct OstinLayoutInputs {
    OstinHighlightFrame& frame;
    CBMControlListener* listener;
    CTypogridResource* largeFont;
    CTypogridResource* smallFont;
    OstinParameterManager* manager;  // may be null: ranges then stay the controls' own
};

class OstinLayout {
public:
    static constexpr int32_t kWidth = 451;
    static constexpr int32_t kHeight = 425;
    static constexpr int32_t kBackgroundPicture = 10000;

    // Editor thread: creates every control into the frame.
    static OstinPanel build(const OstinLayoutInputs& inputs);
    // Where the about picture shows when the strip at the top is clicked.
    static CRect aboutPictureRect() { return CRect(0, 50, 451, 279); }
};
