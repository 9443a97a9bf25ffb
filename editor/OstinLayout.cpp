// The layout of the editor window as a sequence of creations in drawing order.
#include "editor/OstinLayout.h"

#include <map>

#include "controls/CBMNeuron.h"
#include "controls/CBMK3DelayControl.h"
#include "controls/CBMMIDINoteNumerical.h"
#include "controls/CBMVSlider.h"
#include "controls/CEGARControl.h"
#include "controls/CVMultiXYControl.h"
#include "controls/OstinFilterControl.h"
#include "controls/Palette.h"
#include "editor/OstinHighlightFrame.h"
#include "params/OstinParameterManager.h"
#include "params/ParameterTags.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CMovieButton.h"
#include "platform/gui/CSplashScreen.h"
#include "platform/gui/CVerticalSlider.h"
#include "platform/gui/CVerticalSwitch.h"

namespace {

using namespace ostin;

// Builds the panel by creating controls at fixed pixel rectangles and handing each to the frame
// under its tag or tags. The builder's small helpers create and register one control each, and the
// section methods call them with positions, tags and picture numbers. Views that belong to one
// page are also listed in the panel, so that the caller can switch pages. The order of the calls
// in build() matters because later views lie over earlier ones, and the pictures are shared
// through a cache that lives as long as the builder.
constexpr CColor kControlGrey = palette::kGrey;
constexpr CColor kControlDark = palette::kDark;
constexpr CColor kAccentTranslucent = palette::kAccentWash;
constexpr CColor kClear = palette::kClear;

constexpr int32_t kSendSliderStyle = 9;
constexpr int32_t kPanSliderStyle = 8193;
constexpr int32_t kLevelHandlePicture = 10007;
// Equals the height of the level slider rectangles, 407 - 349; change them together.
constexpr int32_t kLevelHandleRange = 58;
// Column j starts at 107 + 38 * j and its controls are at most 32 wide, which leaves a gap of 6
// before the next.
constexpr int32_t kMixerColumnLeft = 107;
constexpr int32_t kMixerColumnPitch = 38;
constexpr int32_t kTempoDigits = 3;
constexpr int32_t kOneDigit = 1;

// The neurons' places: the centre, then clockwise from the top.
constexpr CRect kNeuronRects[kVoiceCount] = {
    {91, 166, 137, 212}, {91, 110, 137, 156}, {139, 138, 185, 184}, {139, 194, 185, 240},
    {91, 222, 137, 268}, {43, 194, 89, 240},  {43, 138, 89, 184},
};

// Always means the view is put in neither page list and so stays out of page switching.
enum class Page { Always, Mixer, Delay };

class PanelBuilder {
public:
    // The inputs are kept by reference, so they must outlive the builder.
    explicit PanelBuilder(const OstinLayoutInputs& in) : inputs(in) {}
    ~PanelBuilder()
    {
        // The controls hold their own references.
        for (auto& entry : pictures)
            entry.second->forget();
    }
    // A copy would hold the same bitmap pointers, and both destructors would then give back the
    // one reference.
    PanelBuilder(const PanelBuilder&) = delete;
    PanelBuilder& operator=(const PanelBuilder&) = delete;

    OstinPanel build();

private:
    // Loads a bitmap on first use and returns the same one after that, so the seven mute buttons
    // share a single picture. The builder keeps its own reference until it is destroyed.
    CBitmap* picture(int32_t id);
    // Without a parameter manager the range falls back to 0 to 1, so the panel can still be built.
    float minOf(int32_t index) const { return inputs.manager != nullptr ? inputs.manager->getMin(index) : 0.0f; }
    float maxOf(int32_t index) const { return inputs.manager != nullptr ? inputs.manager->getMax(index) : 1.0f; }
    // Used only for the neurons; the other controls get no parameter value during the build.
    float editorValueOf(int32_t index) const
    {
        return inputs.manager != nullptr ? inputs.manager->getEditorValue(index) : 0.0f;
    }

    template <typename View>
    View* add(View* view, Page page = Page::Always);
    template <typename View>
    View* addMulti(View* view, Page page = Page::Always);
    void addPageView(CView* view, Page page);

    void movieBitmap(const CRect& rect, int32_t tag, int32_t id, Page page = Page::Always);
    void movieButton(const CRect& rect, int32_t tag, int32_t id, Page page = Page::Always);
    void kickButton(const CRect& rect, int32_t tag, int32_t id);
    void verticalSwitch(const CRect& rect, int32_t tag, int32_t id);
    void levelSlider(const CRect& rect, int32_t tag, Page page);
    void barSlider(const CRect& rect, int32_t tag, int32_t style, Page page = Page::Always);
    CBMK3Numerical* number(const CRect& rect, int32_t tag, int32_t digits, float min, float max);
    void delayTime(const CRect& rect, int32_t index);

    void neurons();
    void clockAndTransport();
    void voicePanel();
    void envelopesAndPads();
    void delayPage();
    void mixerColumns();

    const OstinLayoutInputs& inputs;
    std::map<int32_t, CBitmap*> pictures;
    OstinPanel panel;
};

CBitmap* PanelBuilder::picture(int32_t id)
{
    // The returned pointer is borrowed from the cache, so callers must not forget it.
    auto found = pictures.find(id);
    if (found == pictures.end())
        found = pictures.emplace(id, new CBitmap(id)).first;
    return found->second;
}

void PanelBuilder::addPageView(CView* view, Page page)
{
    if (page == Page::Mixer)
        panel.mixerPageViews.push_back(view);
    else if (page == Page::Delay)
        panel.delayPageViews.push_back(view);
}

// Returns the view with its own type, so a caller can go on to set limits or a value. It is for
// controls that answer to a single tag.
template <typename View>
View* PanelBuilder::add(View* view, Page page)
{
    inputs.frame.addTaggedView(view);
    addPageView(view, page);
    return view;
}

// Counterpart of add() for controls that serve several tags at once: the envelopes, the pads and
// the filter display.
template <typename View>
View* PanelBuilder::addMulti(View* view, Page page)
{
    inputs.frame.addMultiTagView(view);
    addPageView(view, page);
    return view;
}

void PanelBuilder::movieBitmap(const CRect& rect, int32_t tag, int32_t id, Page page)
{
    add(new CMovieBitmap(rect, inputs.listener, tag, picture(id)), page);
}

void PanelBuilder::movieButton(const CRect& rect, int32_t tag, int32_t id, Page page)
{
    add(new CMovieButton(rect, inputs.listener, tag, picture(id)), page);
}

void PanelBuilder::kickButton(const CRect& rect, int32_t tag, int32_t id)
{
    add(new CKickButton(rect, inputs.listener, tag, picture(id)));
}

void PanelBuilder::verticalSwitch(const CRect& rect, int32_t tag, int32_t id)
{
    add(new CVerticalSwitch(rect, inputs.listener, tag, picture(id)));
}

void PanelBuilder::levelSlider(const CRect& rect, int32_t tag, Page page)
{
    add(new CVerticalSlider(rect, inputs.listener, tag, CPoint(0, 0), kLevelHandleRange, picture(kLevelHandlePicture),
                            nullptr),
        page);
}

void PanelBuilder::barSlider(const CRect& rect, int32_t tag, int32_t style, Page page)
{
    add(new CBMVSlider(rect, inputs.listener, tag, kControlGrey, kControlGrey, kControlDark, style), page);
}

// The limits are set after creation and come from the caller, because some displays have no
// parameter of their own to ask, such as the voice selector.
CBMK3Numerical* PanelBuilder::number(const CRect& rect, int32_t tag, int32_t digits, float min, float max)
{
    auto* display = add(new CBMK3Numerical(rect, inputs.listener, tag, inputs.largeFont, digits));
    display->setMin(min);
    display->setMax(max);
    return display;
}

// The parameter index doubles as the control's tag, and its limits go in through the constructor.
void PanelBuilder::delayTime(const CRect& rect, int32_t index)
{
    add(new CBMK3DelayControl(rect, inputs.listener, index, inputs.largeFont, minOf(index), maxOf(index)), Page::Delay);
}

void PanelBuilder::neurons()
{
    // Each neuron is registered under the threshold parameter of its own voice, so all voices are
    // reachable at once, unlike the voice panel, which has one set of controls for the selected
    // voice.
    for (int32_t voice = 0; voice < kVoiceCount; ++voice) {
        const int32_t index = voiceParameter(voice, kVoiceThreshold);
        auto* neuron = add(new CBMNeuron(kNeuronRects[voice], inputs.listener, index, inputs.smallFont));
        // The cast drops any fraction. A threshold of 3 becomes level 4 and control value 3 / 6 =
        // 0.5; without a manager it is level 1 and value 0.
        const auto threshold = static_cast<int32_t>(editorValueOf(index));
        neuron->thresholdLevel = threshold + 1;
        neuron->setValue(static_cast<float>(threshold) / 6.0f);
        // Comes after setValue, so that setting the starting value leaves no redraw pending.
        neuron->setDirty(false);
        panel.neurons[static_cast<size_t>(voice)] = neuron;
    }
}

void PanelBuilder::clockAndTransport()
{
    number(CRect(17, 76, 97, 107), kTempo, kTempoDigits, minOf(kTempo), maxOf(kTempo));
    verticalSwitch(CRect(123, 74, 139, 103), kClockRate, 10011);
    verticalSwitch(CRect(88, 61, 108, 88), kClockMode, 10003);
    // The connection-mode switch starts in its play state.
    add(new CMovieButton(CRect(188, 114, 208, 132), inputs.listener, kTagConnectMode, picture(10004)))->setValue(1.0f);
    kickButton(CRect(163, 78, 177, 92), kTagStop, 10012);
    kickButton(CRect(190, 76, 206, 93), kTagPlay, 10013);
}

void PanelBuilder::voicePanel()
{
    kickButton(CRect(392, 60, 434, 71), kTagCopy, 10017);
    kickButton(CRect(392, 71, 434, 82), kTagPaste, 10018);
    movieButton(CRect(392, 93, 434, 104), voiceSlotTag(kVoiceMidiOnly), 10016);
    // The selector counts voices from zero, so its maximum is one less than the number of voices.
    number(CRect(248, 76, 265, 107), kTagVoiceSelector, kOneDigit, 0.0f, float(kVoiceCount - 1));
    // The panel's tags are slots, not parameters, so the limits are read from voice 0. This relies
    // on a parameter having the same range in each voice.
    const int32_t threshold = voiceParameter(0, kVoiceThreshold);
    number(CRect(286, 76, 303, 107), voiceSlotTag(kVoiceThreshold), kOneDigit, minOf(threshold), maxOf(threshold));
    auto* pitch = add(new CBMMIDINoteNumerical(CRect(318, 76, 378, 107), inputs.listener, voiceSlotTag(kVoicePitch),
                                               inputs.largeFont));
    pitch->setMin(minOf(voiceParameter(0, kVoicePitch)));
    pitch->setMax(maxOf(voiceParameter(0, kVoicePitch)));
    barSlider(CRect(245, 227, 325, 236), voiceSlotTag(kVoiceFmSend), kSendSliderStyle);
    barSlider(CRect(245, 249, 325, 258), voiceSlotTag(kVoiceFmReceive), kSendSliderStyle);
    barSlider(CRect(348, 227, 428, 236), voiceSlotTag(kVoiceAmSend), kSendSliderStyle);
    barSlider(CRect(348, 249, 428, 258), voiceSlotTag(kVoiceAmReceive), kSendSliderStyle);
}

void PanelBuilder::envelopesAndPads()
{
    // Both envelopes share colours and tag order: attack time, curve and level, then decay time
    // and curve.
    auto envelope = [this](const CRect& rect, int32_t attackTime, int32_t attackCurve, int32_t attackLevel,
                           int32_t decayTime, int32_t decayCurve) {
        return addMulti(new CEGARControl(rect, inputs.listener, attackTime, attackCurve, attackLevel, decayTime,
                                         decayCurve, kAccentTranslucent, kClear, kControlGrey, kControlGrey,
                                         kControlDark));
    };
    // The -1 stands where the attack level tag would go, as this envelope has no parameter for it.
    panel.ampEnvelope = envelope(CRect(235, 109, 335, 168), voiceSlotTag(kVoiceAmpAttackTime),
                                 voiceSlotTag(kVoiceAmpAttackCurve), -1, voiceSlotTag(kVoiceAmpDecayTime),
                                 voiceSlotTag(kVoiceAmpDecayCurve));
    // OstinHighlightFrame answers a lookup of the Pitch Amount slot with the view of the Pitch
    // Attack Time slot, so both tags must stay on this one control.
    panel.pitchEnvelope = envelope(CRect(336, 109, 436, 168), voiceSlotTag(kVoicePitchAttackTime),
                                   voiceSlotTag(kVoicePitchAttackCurve), voiceSlotTag(kVoicePitchAmount),
                                   voiceSlotTag(kVoicePitchDecayTime), voiceSlotTag(kVoicePitchDecayCurve));
    panel.fmPad = addMulti(new CVMultiXYControl(CRect(236, 170, 335, 219), inputs.listener,
                                                voiceSlotTag(kVoiceFmFrequency), voiceSlotTag(kVoiceFmAmount)));
    panel.timbrePad = addMulti(new CVMultiXYControl(CRect(338, 170, 437, 219), inputs.listener,
                                                    voiceSlotTag(kVoiceTimbreX), voiceSlotTag(kVoiceTimbreY)));
}

void PanelBuilder::delayPage()
{
    delayTime(CRect(75, 320, 145, 351), kLeftDelayTime);
    delayTime(CRect(75, 380, 145, 411), kRightDelayTime);
    movieButton(CRect(394, 336, 426, 345), kFxMute, 10006, Page::Delay);
    // Takes the same rectangle as the master level on the mixer page, so only one of the two pages
    // may be visible at a time.
    levelSlider(CRect(400, 349, 420, 407), kFxLevel, Page::Delay);
    barSlider(CRect(300, 389, 380, 398), kFilterWidth, kSendSliderStyle, Page::Delay);
    // The display carries kTagFilterWidth for the width, while the bar slider above carries
    // kFilterWidth itself.
    panel.filterDisplay = addMulti(
        new OstinFilterControl(CRect(174, 297, 292, 413), inputs.listener, kFilterFrequency, kTagFilterWidth,
                               kDelayFeedback),
        Page::Delay);
}

void PanelBuilder::mixerColumns()
{
    for (int32_t j = 0; j < kVoiceCount; ++j) {
        // Column 2 starts at 107 + 38 * 2 = 183, which puts its level slider at 189 to 209.
        const int32_t x = kMixerColumnLeft + kMixerColumnPitch * j;
        barSlider(CRect(x, 314, x + 32, 323), mixerParameter(j, kMixerFxSend), kSendSliderStyle, Page::Mixer);
        barSlider(CRect(x, 325, x + 32, 334), mixerParameter(j, kMixerPanning), kPanSliderStyle, Page::Mixer);
        // The selection marker in OstinHighlightFrame uses its own constants to enclose this
        // slider, from 108 to 138 around 113 to 133 in column 0. Moving the columns means changing
        // both places.
        levelSlider(CRect(x + 6, 349, x + 26, 407), mixerParameter(j, kMixerLevel), Page::Mixer);
        movieButton(CRect(x, 336, x + 15, 345), mixerParameter(j, kMixerMute), 10009, Page::Mixer);
        // Solo buttons use consecutive tags from kTagSoloFirst, so the voice can be recovered by
        // subtraction.
        movieButton(CRect(x + 17, 336, x + 32, 345), kTagSoloFirst + j, 10010, Page::Mixer);
    }
    levelSlider(CRect(400, 349, 420, 407), kMasterLevel, Page::Mixer);
}

OstinPanel PanelBuilder::build()
{
    // The two page pictures fill the same area and must come before the controls that lie on them,
    // or they would cover those controls.
    movieBitmap(CRect(69, 293, 438, 414), kTagMixerPicture, 10008, Page::Mixer);
    movieBitmap(CRect(69, 293, 438, 414), kTagDelayPicture, 10014, Page::Delay);
    neurons();
    clockAndTransport();
    // The sync buttons are created here, apart from delayPage(), but still join the delay page
    // list.
    movieButton(CRect(144, 301, 164, 319), kLeftDelaySync, 10002, Page::Delay);
    movieButton(CRect(144, 365, 164, 383), kRightDelaySync, 10002, Page::Delay);
    movieBitmap(CRect(17, 246, 86, 268), kTagConnectHint, 10020);
    kickButton(CRect(171, 257, 213, 267), kTagClearAll, 10021);
    movieButton(CRect(11, 304, 60, 375), kTagPage, 10005);
    voicePanel();
    envelopesAndPads();
    delayPage();
    mixerColumns();
    // Added last so that it lies above the rest. The first rectangle is the strip along the top of
    // the window, and the picture's own rectangle comes from aboutPictureRect().
    add(new CSplashScreen(CRect(0, 0, 451, 45), inputs.listener, kTagAbout, picture(10019),
                          OstinLayout::aboutPictureRect()));
    return panel;
}

}  // namespace

// The result is copied out before the local builder is destroyed. Its destructor then gives back
// the cached pictures, while the views in the panel stay with the frame.
OstinPanel OstinLayout::build(const OstinLayoutInputs& inputs)
{
    PanelBuilder builder(inputs);
    return builder.build();
}
