// The editor's lifecycle and its traffic in both directions: controls to parameters and
// actions, parameter changes and engine events back to the controls.
#include "editor/OstinEditor.h"

#include <cmath>

#include "controls/CBMNeuron.h"
#include "controls/CBMK3DelayControl.h"
#include "controls/CEGARControl.h"
#include "controls/CTypogridResource.h"
#include "controls/CVMultiXYControl.h"
#include "controls/OstinFilterControl.h"
#include "core/Ostin.h"
#include "editor/CBMControl.h"
#include "editor/OstinHighlightFrame.h"
#include "editor/OstinLayout.h"
#include "params/ParameterTags.h"
#include "platform/gui/CBitmap.h"
#include "platform/vst/VstText.h"

using namespace ostin;

namespace {

constexpr int32_t kLargeFont = 20000;
constexpr int32_t kSmallFont = 20001;
constexpr int32_t kSmallFontOffset = 4;
// A neuron control works in 0..1 and the threshold in 0..6, so the editor multiplies by this on
// the way out and divides by it on the way in: 0.5 is threshold 3.
constexpr float kThresholdSteps = 6.0f;

// Only meaningful for an index below kMixerBase, which callers check first.
int32_t voiceOf(int32_t index) { return index / kVoiceBlockSize; }

// The integer part of a control's value, for selectors; NaN and out-of-range give 0.
int32_t wholePart(float value, int32_t limit)
{
    // The negated comparison also catches NaN. Values at or above limit return limit before the
    // cast, so the conversion stays in range: with limit 6, 2.9 gives 2 and 9.5 gives 6.
    if (!(value >= 0.0f))
        return 0;
    return value >= float(limit) ? limit : static_cast<int32_t>(value);
}

}  // namespace

// Applies what other threads posted, on the editor thread.
struct OstinEditor::MailSink {
    OstinEditor& editor;
    void parameter(int index, float value) { editor.showParameter(index, value); }
    void neuronInput(int neuron, int level)
    {
        // getNeuron() gives null once the frame is gone, so a late item is dropped here.
        if (CBMNeuron* n = editor.getNeuron(neuron)) {
            n->inputLevel = level;
            n->setDirty(true);
        }
    }
    void neuronThreshold(int neuron, int threshold) { editor.setNeuronThreshold(neuron, threshold); }
    void flash(int neuron) { editor.showNeuronFlash(neuron); }
    void highlight(int index, bool on) { editor.showHighlight(index, on); }
    void programChange() { editor.refreshVoicePage(); }
};

// Until open() runs, the constructing thread counts as the editor thread. The link to the plug-in
// is set last, when the bitmap, fonts and tag list already exist.
OstinEditor::OstinEditor(Ostin* owner)
    : AEffGUIEditor(owner), plugin(owner), editorThread(std::this_thread::get_id())
{
    backgroundBitmap = new CBitmap(OstinLayout::kBackgroundPicture);
    // Without the picture the layout's fixed size is used, so open() still gets a usable rectangle
    // for its frame.
    const bool sized = backgroundBitmap->isLoaded();
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(sized ? backgroundBitmap->getHeight() : OstinLayout::kHeight);
    rect.right = static_cast<int16_t>(sized ? backgroundBitmap->getWidth() : OstinLayout::kWidth);
    setKnobMode(kLinearMode);
    largeFont = new CTypogridResource(kLargeFont, 0);
    smallFont = new CTypogridResource(kSmallFont, kSmallFontOffset);
    for (int32_t tag = kTagVoiceSlotFirst; tag <= kTagVoiceSlotLast; ++tag)
        voiceTags.insert(tag);
    if (plugin != nullptr)
        plugin->setEditorLink(this);
}

OstinEditor::~OstinEditor()
{
    // The link is cleared first, then the frame goes, and only then the bitmap and fonts its
    // controls were built with.
    if (plugin != nullptr)
        plugin->setEditorLink(nullptr);
    releaseFrame();
    backgroundBitmap->forget();
    largeFont->forget();
    smallFont->forget();
    voiceTags.clear();
}

bool OstinEditor::open(void* parentWindow)
{
    // A second open() without a close() drops the old frame before building the new one.
    if (frame != nullptr)
        releaseFrame();
    AEffGUIEditor::open(parentWindow);
    // The thread that opens the window becomes the editor thread. This must precede the
    // setParameter() calls below, which would otherwise post to the mailbox instead of showing
    // their values.
    editorThread.store(std::this_thread::get_id());

    auto* newFrame = new OstinHighlightFrame(CRect(0, 0, rect.right, rect.bottom), parentWindow, this);
    newFrame->setBackground(backgroundBitmap);
    OstinParameterManager* manager = plugin != nullptr ? plugin->getParameterManager() : nullptr;
    OstinPanel panel = OstinLayout::build({*newFrame, this, largeFont, smallFont, manager});
    // These are plain pointers to views living in the frame. releaseFrame() clears them before it
    // lets the frame go.
    neuronControls = panel.neurons;
    filterDisplay = panel.filterDisplay;
    fmPad = panel.fmPad;
    timbrePad = panel.timbrePad;
    pitchEnvelope = panel.pitchEnvelope;
    ampEnvelope = panel.ampEnvelope;
    mixerPageViews = std::move(panel.mixerPageViews);
    delayPageViews = std::move(panel.delayPageViews);

    // Both pointers name the same object. getViewByTag() goes through highlightFrame, so it has to
    // be set before the page, connect mode and parameters are pushed.
    highlightFrame = newFrame;
    frame = newFrame;
    // What was posted before this open is older than the values pushed below.
    mailbox.discard();
    // setParameter() returns at once while this is false, so it must be set before the loop below.
    // From here on other threads may post, and the next idle() delivers.
    showing.store(true);
    // releaseFrame() leaves page and the current voice alone, so a reopened window comes back
    // where it was.
    setPage(page);
    setConnectMode(false);
    // Every index is pushed, but showParameter() ignores those of voices that are not selected.
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameter(index, editorValue(index));
    refreshVoicePage();
    // A first picture now, so the window shows even if the host never idles.
    newFrame->redrawInvalid();
    return true;
}

void OstinEditor::close()
{
    releaseFrame();
    AEffGUIEditor::close();
}

void OstinEditor::releaseFrame()
{
    // Cleared first, so that other threads stop posting while the controls go. Anything already in
    // the mailbox is discarded by the next open().
    showing.store(false);
    mixerPageViews.clear();
    delayPageViews.clear();
    neuronControls.fill(nullptr);
    filterDisplay = nullptr;
    fmPad = timbrePad = nullptr;
    pitchEnvelope = ampEnvelope = nullptr;
    connectMode = false;
    if (frame != nullptr) {
        // Both members are null before forget() runs, so a call that reaches the editor during
        // teardown finds no frame and returns early.
        CFrame* closing = frame;
        frame = nullptr;
        highlightFrame = nullptr;
        closing->forget();
    }
}

void OstinEditor::idle()
{
    if (frame == nullptr)
        return;
    // The mailbox is emptied before the base class idles, so the controls already carry the new
    // values by then.
    MailSink sink{*this};
    mailbox.deliver(sink);
    AEffGUIEditor::idle();
}

bool OstinEditor::onEditorThread() const { return editorThread.load() == std::this_thread::get_id(); }

CView* OstinEditor::getViewByTag(int32_t tag) const
{
    return highlightFrame != nullptr ? highlightFrame->getViewByTag(tag) : nullptr;
}

CBMNeuron* OstinEditor::getNeuron(int32_t voice) const
{
    if (frame == nullptr || voice < 0 || voice >= kVoiceCount)
        return nullptr;
    return neuronControls[static_cast<size_t>(voice)];
}

float OstinEditor::editorValue(int32_t index) const
{
    OstinParameterManager* manager = plugin != nullptr ? plugin->getParameterManager() : nullptr;
    return manager != nullptr ? manager->getEditorValue(index) : 0.0f;
}

// ---- Parameter changes to controls ----

void OstinEditor::setParameter(int32_t index, float value)
{
    // refreshVoicePage() passes on whatever tagToParameter() returns, so an index outside the
    // table has to end here.
    if (index < 0 || index >= kParameterCount)
        return;
    if (!showing.load())
        return;
    if (onEditorThread()) {
        // Without this, a 0.2 posted earlier by another thread would overwrite a 0.8 shown now at
        // the next idle().
        mailbox.forgetParameter(index);
        showParameter(index, value);
    } else {
        mailbox.postParameter(index, value);
    }
}

void OstinEditor::showParameter(int32_t index, float value)
{
    if (frame == nullptr)
        return;
    // Solo and play/stop are each one parameter shown by several buttons, so they have no single
    // view to look up by tag.
    if (index == kSoloChannel)
        return showSolo(value);
    if (index == kPlayStop)
        return showPlayStop(value);
    int32_t tag = index;
    // The voice controls exist once and show the selected voice. A value for another voice can be
    // dropped, because refreshVoicePage() reads it again from the parameter manager when that
    // voice is selected. From kMixerBase up, the tag is the index itself.
    if (index < kMixerBase) {
        if (voiceOf(index) != getCurrentVoice())
            return;
        tag = parameterToTag(index);
    }
    CView* view = getViewByTag(tag);
    switch (tag) {
    case kLeftDelayTime:
    case kRightDelayTime:
        return showDelayTime(tag, index);
    case kLeftDelaySync:
    case kRightDelaySync: {
        const int32_t delayTag = tag == kLeftDelaySync ? kLeftDelayTime : kRightDelayTime;
        // Switching sync changes how the delay time reads, so the time display gets its mode and
        // then fresh text. The break then lets the sync control itself take the value below.
        if (auto* delay = dynamic_cast<CBMK3DelayControl*>(getViewByTag(delayTag)))
            delay->setSyncMode(value > 0.5f ? 1 : 0);
        showDelayTime(delayTag, delayTag);
        break;
    }
    case kDelayFeedback:
    case kFilterFrequency:
        // These two are shown by the filter display alone, hence the return. The width case breaks
        // instead: it goes to the display under kTagFilterWidth and also to the view of its own
        // tag.
        if (filterDisplay != nullptr)
            filterDisplay->setValueForTag(tag, value);
        return;
    case kFilterWidth:
        if (filterDisplay != nullptr)
            filterDisplay->setValueForTag(kTagFilterWidth, value);
        break;
    default:
        break;
    }
    if (view == nullptr)
        return;
    // A multi-tag control must be told which part the value is for. Any other control takes it
    // whole, and a view that is no control is left alone.
    if (view->isTypeOf("CBMControl"))
        static_cast<CBMControl*>(view)->setValueForTag(tag, value);
    else if (auto* control = dynamic_cast<CControl*>(view))
        control->setValue(value);
}

void OstinEditor::showDelayTime(int32_t delayTag, int32_t index)
{
    auto* display = dynamic_cast<CBMNumerical*>(getViewByTag(delayTag));
    if (display == nullptr || plugin == nullptr)
        return;
    // Zero-filled and one character longer than the limit, so there is room for the terminator and
    // the text is empty if nothing is written.
    char text[kVstMaxParamStrLen + 1] = {};
    plugin->getParameterDisplay(index, text);
    display->setText(text);
    display->setValue(plugin->getPlainValue(index));
}

void OstinEditor::showSolo(float value)
{
    // All buttons go dark first, so at most one is lit afterwards.
    for (int32_t tag = kTagSoloFirst; tag <= kTagSoloLast; ++tag)
        if (auto* button = dynamic_cast<CControl*>(getViewByTag(tag)))
            button->setValue(0.0f);
    // Solo v / 7 lights the button of voice v - 1; anything else lights none.
    if (value == 0.0f || !(std::fabs(value) <= 1.0f))
        return;
    // This undoes the mapping in tagValueChanged(): 1.0 gives kTagSoloFirst + 6. A negative value
    // passes the magnitude test above, but -1.0 gives kTagSoloFirst - 8, which the range check
    // refuses.
    const auto tag = static_cast<int32_t>(value * 7.0f + float(kTagSoloFirst) - 1.0f);
    if (tag >= kTagSoloFirst && tag <= kTagSoloLast)
        if (auto* button = dynamic_cast<CControl*>(getViewByTag(tag)))
            button->setValue(1.0f);
}

void OstinEditor::showPlayStop(float value)
{
    const bool playing = value > 0.5f;
    if (auto* play = dynamic_cast<CControl*>(getViewByTag(kTagPlay)))
        play->setValue(playing ? 1.0f : 0.0f);
    if (auto* stop = dynamic_cast<CControl*>(getViewByTag(kTagStop)))
        stop->setValue(playing ? 0.0f : 1.0f);
}

// ---- Engine events ----

void OstinEditor::showNeuronInput(int neuron, int inputLevel)
{
    // Input levels are posted even from the editor thread, so they appear at the next idle(). Of
    // several levels for one neuron in between, only the last is shown.
    if (showing.load())
        mailbox.postNeuronInput(neuron, inputLevel);
}

void OstinEditor::showNeuronThreshold(int neuron, int threshold)
{
    // The direct path needs no test of showing, because getNeuron() returns null without a frame.
    if (onEditorThread())
        setNeuronThreshold(neuron, threshold);
    else if (showing.load())
        mailbox.postNeuronThreshold(neuron, threshold);
}

void OstinEditor::setNeuronThreshold(int voice, int threshold)
{
    if (CBMNeuron* neuron = getNeuron(voice)) {
        // The level is one above the threshold while the value is its share of 6: threshold 3
        // gives level 4 and value 0.5.
        neuron->thresholdLevel = threshold + 1;
        neuron->setValue(static_cast<float>(threshold) / kThresholdSteps);
        neuron->setDirty(true);
    }
}

void OstinEditor::flashNeuron(int voice)
{
    // Flashes posted between two idle() calls merge into one, since each neuron has a single
    // pending bit.
    if (onEditorThread())
        showNeuronFlash(voice);
    else if (showing.load())
        mailbox.postFlash(voice);
}

void OstinEditor::showNeuronFlash(int voice)
{
    if (CBMNeuron* neuron = getNeuron(voice)) {
        neuron->setFlashLevel(255);
        neuron->setDirty(true);
    }
}

void OstinEditor::highlightParameter(int index, bool on)
{
    if (onEditorThread())
        showHighlight(index, on);
    else if (showing.load())
        mailbox.postHighlight(index, on);
}

void OstinEditor::showHighlight(int index, bool on)
{
    if (highlightFrame == nullptr || index < 0 || index >= kParameterCount)
        return;
    int32_t tag = index;
    // The same mapping as in showParameter(). The control of a voice tag serves whichever voice is
    // selected, so outlining it for another voice would point at the wrong parameter.
    if (index < kMixerBase) {
        if (voiceOf(index) != getCurrentVoice())
            return;
        tag = parameterToTag(index);
    }
    highlightFrame->setHighlight(tag, on);
}

void OstinEditor::programChanged()
{
    // The voice is stored at once on whatever thread calls, which is why it is atomic. Only the
    // redraw waits for the editor thread.
    currentVoice.store(0);
    if (onEditorThread())
        refreshVoicePage();
    else if (showing.load())
        mailbox.postProgramChange();
}

// ---- Controls to the plug-in ----

void OstinEditor::valueChanged(CControl* control)
{
    if (control != nullptr)
        tagValueChanged(control->getTag(), control->getValue());
}

void OstinEditor::tagValueChanged(int32_t tag, float value)
{
    if (tag < 0)
        return;
    // Tags up to kTagAbout are parameter indices already. Above them come the editor's own
    // actions, handled in the switch and the solo range, and what remains is a voice tag that
    // needs the current voice to become an index.
    if (tag <= kTagAbout) {
        if (CView* view = getViewByTag(tag); view != nullptr && view->isTypeOf("CBMNeuron")) {
            // A neuron reports 0..1, while its parameter is handled here as a plain 0..6: 0.5
            // becomes 3.
            value *= kThresholdSteps;
            view->setDirty(true);
        }
        return forward(tag, value);
    }
    switch (tag) {
    // The sense is inverted: a value of 0 turns connect mode on.
    case kTagConnectMode: return setConnectMode(value == 0.0f);
    case kTagVoiceSelector:
        // Stored before the refresh, which reads the current voice to decide what to show.
        currentVoice.store(wholePart(value, kVoiceCount - 1));
        if (frame != nullptr)
            refreshVoicePage();
        return;
    case kTagPage: return setPage(wholePart(value, 1));
    case kTagPlay:
    case kTagStop:
        // Both buttons write the one kPlayStop parameter, and only when they report 1. A button
        // going back to 0 sends nothing.
        if (value == 1.0f && plugin != nullptr)
            plugin->setParameterAutomated(kPlayStop, tag == kTagPlay ? 1.0f : 0.0f);
        return;
    case kTagClearAll:
        if (plugin != nullptr)
            plugin->clearConnections(true);
        // The marks are removed here directly. The selected flag stays, as clearing connections
        // does not change the voice.
        for (CBMNeuron* neuron : neuronControls)
            if (neuron != nullptr) {
                neuron->targeted = false;
                neuron->feedsSelected = false;
                neuron->setDirty(true);
            }
        return;
    case kTagCopy:
        if (plugin != nullptr)
            plugin->copyVoice(getCurrentVoice());
        return;
    case kTagPaste:
        if (plugin != nullptr)
            plugin->pasteVoice(getCurrentVoice());
        return;
    default: break;
    }
    if (tag >= kTagSoloFirst && tag <= kTagSoloLast) {
        // The first solo button sends 1/7 and the third 3/7, and a button switched off sends 0,
        // which showSolo() shows as no solo.
        if (plugin != nullptr)
            plugin->setParameterAutomated(kSoloChannel, value == 0.0f ? 0.0f : float(tag - (kTagSoloFirst - 1)) / 7.0f);
        return;
    }
    forward(tagToParameter(tag, getCurrentVoice()), value);
}

void OstinEditor::forward(int32_t index, float value)
{
    if (plugin == nullptr || index < 0 || index >= kParameterCount)
        return;
    OstinParameterManager* manager = plugin->getParameterManager();
    // Conversion comes before the limiting to 0..1, since a plain value may be larger than 1: a
    // threshold of 3 would otherwise be cut to 1 first.
    if (manager != nullptr && manager->isPlainForEditor(index))
        value = manager->plainToNormalized(index, value);
    // Whatever a control reports, the host only ever sees a normalized value.
    if (!(value >= 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    plugin->setParameterAutomated(index, value);
}

void OstinEditor::beginEdit(int32_t tag)
{
    // Controls speak in tags, but the base class expects a parameter index, so a voice tag is
    // resolved against the current voice. A negative tag becomes -1 and starts no edit.
    const int32_t index = tag >= 0 ? tagToParameter(tag, getCurrentVoice()) : -1;
    if (index >= 0 && index < kParameterCount)
        AEffGUIEditor::beginEdit(index);
}

void OstinEditor::endEdit(int32_t tag)
{
    const int32_t index = tag >= 0 ? tagToParameter(tag, getCurrentVoice()) : -1;
    if (index >= 0 && index < kParameterCount)
        AEffGUIEditor::endEdit(index);
}

// The tag Ctrl+Shift learns on a control (-1: the click is consumed and learns nothing).
int32_t OstinEditor::learnTagOf(CControl* control, int32_t buttons) const
{
    // The pads and envelopes carry several tags, so each is recognised by its pointer and given
    // one main parameter to learn.
    const CView* view = control;
    int32_t tag = -1;
    if (view == fmPad)
        tag = voiceSlotTag(kVoiceFmFrequency);
    else if (view == timbrePad)
        tag = voiceSlotTag(kVoiceTimbreX);
    else if (view == pitchEnvelope)
        tag = voiceSlotTag(kVoicePitchDecayTime);
    else if (view == ampEnvelope)
        tag = voiceSlotTag(kVoiceAmpDecayTime);
    else {
        tag = control->getTag();
        if (tag == kTagAbout || tag == kClockMode || tag == kTagConnectMode || tag == voiceSlotTag(kVoiceMidiOnly) ||
            tag > kTagStop || tag < 0)
            return -1;
        // These tags are parameter indices already and need no voice.
        if (tag <= kTagAbout - 1)
            return tag;
    }
    // Alt picks the second parameter of the same control: the amplitude envelope learns its decay
    // time without Alt and its decay curve with it.
    if (buttons & kAlt) {
        switch (tag) {
        case voiceSlotTag(kVoiceAmpDecayTime): tag = voiceSlotTag(kVoiceAmpDecayCurve); break;
        case voiceSlotTag(kVoicePitchDecayTime): tag = voiceSlotTag(kVoicePitchAmount); break;
        case voiceSlotTag(kVoiceFmFrequency): tag = voiceSlotTag(kVoiceFmAmount); break;
        case voiceSlotTag(kVoiceTimbreX): tag = voiceSlotTag(kVoiceTimbreY); break;
        default: break;
        }
    }
    // The learned index belongs to the voice selected at the moment of the click.
    return tagToParameter(tag, getCurrentVoice());
}

int32_t OstinEditor::controlModifierClicked(CControl* control, int32_t buttons)
{
    if (control == nullptr)
        return 0;
    // Tested before the connect-mode branch, so Ctrl+Shift on a neuron learns and does not toggle
    // a connection.
    if ((buttons & kControl) && (buttons & kShift)) {
        const int32_t index = learnTagOf(control, buttons);
        if (index >= 0 && plugin != nullptr)
            plugin->startMidiLearn(index);
        return 1;
    }
    if ((buttons & kShift) && connectMode) {
        const int32_t voice = getCurrentVoice();
        for (int32_t i = 0; i < kVoiceCount; ++i) {
            CBMNeuron* neuron = neuronControls[static_cast<size_t>(i)];
            // The selected voice's own neuron is skipped, so a Shift click on it returns 0 and
            // makes no connection to itself.
            if (neuron == nullptr || static_cast<CView*>(neuron) != control || i == voice)
                continue;
            if (plugin != nullptr) {
                plugin->toggleConnection(voice, i);
                // Read back from the plug-in and not flipped here, so the mark follows the
                // connection as the plug-in holds it.
                neuron->targeted = plugin->isConnected(voice, i);
            }
            neuron->setDirty(true);
            return 1;
        }
    }
    return 0;
}

// ---- Voice, page and connection mode ----

void OstinEditor::selectVoiceOfNeuron(CBMNeuron* neuron)
{
    for (int32_t i = 0; i < kVoiceCount; ++i) {
        // A null or unknown neuron matches nothing and leaves the selection as it is.
        if (neuron != nullptr && neuronControls[static_cast<size_t>(i)] == neuron) {
            currentVoice.store(i);
            if (frame != nullptr)
                refreshVoicePage();
            return;
        }
    }
}

void OstinEditor::refreshVoicePage()
{
    if (frame == nullptr)
        return;
    const int32_t voice = getCurrentVoice();
    showVoiceConnections(voice);
    for (const int32_t tag : voiceTags) {
        const int32_t index = tagToParameter(tag, voice);
        // On the editor thread this shows the value directly and also drops an older one still
        // waiting in the mailbox for the same index.
        setParameter(index, editorValue(index));
    }
    if (auto* selector = dynamic_cast<CControl*>(getViewByTag(kTagVoiceSelector)))
        selector->setValue(static_cast<float>(voice));
    if (CView* mixer = getViewByTag(kTagMixerPicture))
        mixer->invalid();
}

void OstinEditor::showVoiceConnections(int32_t voice)
{
    if (frame == nullptr || plugin == nullptr)
        return;
    for (int32_t i = 0; i < kVoiceCount; ++i) {
        CBMNeuron* neuron = neuronControls[static_cast<size_t>(i)];
        if (neuron == nullptr)
            continue;
        // The flags give both directions: targeted means the selected voice connects to i,
        // feedsSelected that i connects to it. The second leaves out the selected voice itself.
        neuron->selected = i == voice;
        neuron->targeted = plugin->isConnected(voice, i);
        neuron->feedsSelected = i != voice && plugin->isConnected(i, voice);
        neuron->setDirty(true);
    }
}

void OstinEditor::setPage(int32_t newPage)
{
    // Kept even without a frame, when both view lists are empty, so that open() can apply it
    // later. Page 0 is the mixer and page 1 the delay.
    page = newPage;
    for (CView* view : mixerPageViews)
        view->setVisible(page == 0);
    for (CView* view : delayPageViews)
        view->setVisible(page == 1);
    // A reopened window shows the switch at the page it opens on.
    if (auto* pageSwitch = dynamic_cast<CControl*>(getViewByTag(kTagPage)))
        pageSwitch->setValue(static_cast<float>(page));
}

void OstinEditor::setConnectMode(bool on)
{
    // controlModifierClicked() reads this member, while each neuron has its own copy, so both are
    // set together. open() passes false, which also hides the clear button and the hint.
    connectMode = on;
    for (CBMNeuron* neuron : neuronControls)
        if (neuron != nullptr) {
            neuron->connectMode = on;
            neuron->setDirty(true);
        }
    if (CView* clearAll = getViewByTag(kTagClearAll))
        clearAll->setVisible(on);
    if (CView* hint = getViewByTag(kTagConnectHint)) {
        hint->setVisible(on);
        // The whole frame is repainted once the hint is hidden, which includes the area it
        // covered.
        if (!on && frame != nullptr)
            frame->invalid();
    }
}
