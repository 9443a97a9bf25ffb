// The editor layout's stock controls as data; the program's own controls come with their classes.
#include "editor/OstinStockLayout.h"

#include "params/ParameterLayout.h"
#include "params/ParameterTags.h"

namespace {

// Lists the fixed controls, then three controls for each voice's mixer column, then the master
// level and the about strip. OstinEditor::open walks the result in order to create the controls,
// and later entries are drawn over earlier ones, so position in the list matters. Mixer and delay
// entries may share the same place because setPage shows one page at a time.
std::vector<StockControlEntry> buildControls()
{
    using K = StockKind;
    using P = PanelPage;
    // The two page pictures come first, since the buttons and sliders of both pages lie inside
    // their rectangle and must be drawn on top.
    std::vector<StockControlEntry> c = {
        {K::MovieBitmap, CRect(69, 293, 438, 414), ostin::kTagMixerPicture, 10008, P::Mixer},
        {K::MovieBitmap, CRect(69, 293, 438, 414), ostin::kTagDelayPicture, 10014, P::Delay},
        {K::VerticalSwitch, CRect(123, 74, 139, 103), ostin::kClockRate, 10011, P::Always},
        {K::VerticalSwitch, CRect(88, 61, 108, 88), ostin::kClockMode, 10003, P::Always},
        {K::MovieButton, CRect(188, 114, 208, 132), ostin::kTagConnectMode, 10004, P::Always},
        {K::KickButton, CRect(163, 78, 177, 92), ostin::kTagStop, 10012, P::Always},
        {K::KickButton, CRect(190, 76, 206, 93), ostin::kTagPlay, 10013, P::Always},
        {K::MovieButton, CRect(144, 301, 164, 319), ostin::kLeftDelaySync, 10002, P::Delay},
        {K::MovieButton, CRect(144, 365, 164, 383), ostin::kRightDelaySync, 10002, P::Delay},
        {K::MovieBitmap, CRect(17, 246, 86, 268), ostin::kTagConnectHint, 10020, P::Always},
        {K::KickButton, CRect(171, 257, 213, 267), ostin::kTagClearAll, 10021, P::Always},
        {K::MovieButton, CRect(11, 304, 60, 375), ostin::kTagPage, 10005, P::Always},
        {K::KickButton, CRect(392, 60, 434, 71), ostin::kTagCopy, 10017, P::Always},
        {K::KickButton, CRect(392, 71, 434, 82), ostin::kTagPaste, 10018, P::Always},
        {K::MovieButton, CRect(392, 93, 434, 104), ostin::voiceSlotTag(ostin::kVoiceMidiOnly), 10016, P::Always},
        {K::MovieButton, CRect(394, 336, 426, 345), ostin::kFxMute, 10006, P::Delay},
        {K::VerticalSlider, CRect(400, 349, 420, 407), ostin::kFxLevel, 10007, P::Delay},
    };
    // The mixer columns, 38 pixels apart.
    for (int j = 0; j < ostin::kVoiceCount; ++j) {
        // Voice 2 gives x = 107 + 76 = 183: its slider spans 189 to 209, its mute button 183 to
        // 198 and its solo button 200 to 215.
        const int32_t x = 107 + 38 * j;
        c.push_back({K::VerticalSlider, CRect(x + 6, 349, x + 26, 407),
                     ostin::mixerParameter(j, ostin::kMixerLevel), 10007, P::Mixer});
        c.push_back({K::MovieButton, CRect(x, 336, x + 15, 345), ostin::mixerParameter(j, ostin::kMixerMute), 10009,
                     P::Mixer});
        // Solo tags follow the voice number without gaps; the editor's solo arithmetic depends on
        // that.
        c.push_back({K::MovieButton, CRect(x + 17, 336, x + 32, 345), ostin::kTagSoloFirst + j, 10010, P::Mixer});
    }
    // Has the same rectangle as the kFxLevel slider of the delay page, and the page decides which
    // of them is visible.
    c.push_back({K::VerticalSlider, CRect(400, 349, 420, 407), ostin::kMasterLevel, 10007, P::Mixer});
    c.push_back({K::SplashScreen, CRect(0, 0, 451, 45), ostin::kTagAbout, 10019, P::Always});
    return c;
}

}  // namespace

const std::vector<StockControlEntry>& OstinStockLayout::controls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost no rebuild.
    static const std::vector<StockControlEntry> table = buildControls();
    return table;
}
