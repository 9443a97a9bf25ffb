// The plug-in's editor: builds the panel on open and is the one switchboard between the
// controls and the plug-in (parameters, voice and page, connections, MIDI learn, flashes).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "core/OstinEditorLink.h"
#include "editor/CBMControlListener.h"
#include "editor/EditorMailbox.h"
#include "platform/gui/AEffGUIEditor.h"

class CBitmap;
class CBMNeuron;
class CControl;
class CEGARControl;
class CTypogridResource;
class CView;
class CVMultiXYControl;
class Ostin;
class OstinFilterControl;
class OstinHighlightFrame;

class OstinEditor : public AEffGUIEditor, public CBMControlListener, public OstinEditorLink {
public:
    explicit OstinEditor(Ostin* plugin);
    ~OstinEditor() override;

    // Editor thread: builds the panel in parentWindow (null: offscreen); always true.
    bool open(void* parentWindow) override;
    // Editor thread: releases the frame and with it every control.
    void close() override;
    // Editor thread: takes what other threads posted, then events, timers and redraw.
    void idle() override;
    // Any thread: moves the control of a parameter (value: the manager's editor value). On
    // the editor thread at once; from other threads at the next idle.
    void setParameter(int32_t index, float value) override;

    // Editor thread: a control's gesture reaches the host as its parameter's.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    // Editor thread: the controls' reports.
    void valueChanged(CControl* control) override;
    int32_t controlModifierClicked(CControl* control, int32_t buttons) override;
    void tagValueChanged(int32_t tag, float value) override;
    void selectVoiceOfNeuron(CBMNeuron* neuron) override;

    // Editor thread.
    void setPage(int32_t newPage);
    void setConnectMode(bool on);
    void refreshVoicePage();
    void showVoiceConnections(int32_t voice);
    void highlightParameter(int index, bool on) override;
    void flashNeuron(int voice) override;

    // OstinEditorLink, any thread: posted, shown at the next idle.
    void parameterChanged(int index, float editorValue) override { setParameter(index, editorValue); }
    void showNeuronInput(int neuron, int inputLevel) override;
    void showNeuronThreshold(int neuron, int threshold) override;
    void programChanged() override;

    int32_t getPage() const { return page; }
    bool isConnectMode() const { return connectMode; }
    // Any thread: the voice the voice panel shows.
    int32_t getCurrentVoice() const { return currentVoice.load(std::memory_order_relaxed); }
    // Editor thread: the view of a tag while open, else null.
    CView* getViewByTag(int32_t tag) const;
    CBMNeuron* getNeuron(int32_t voice) const;

private:
    struct MailSink;

    bool onEditorThread() const;
    void showParameter(int32_t index, float value);
    void showSolo(float value);
    void showPlayStop(float value);
    void showDelayTime(int32_t delayTag, int32_t index);
    void showNeuronFlash(int voice);
    void showHighlight(int index, bool on);
    void setNeuronThreshold(int voice, int threshold);
    void forward(int32_t index, float value);
    float editorValue(int32_t index) const;
    int32_t learnTagOf(CControl* control, int32_t buttons) const;
    void releaseFrame();

    Ostin* plugin;
    CBitmap* backgroundBitmap = nullptr;
    CTypogridResource* largeFont = nullptr;
    CTypogridResource* smallFont = nullptr;
    std::array<CBMNeuron*, 7> neuronControls{};
    OstinFilterControl* filterDisplay = nullptr;
    CVMultiXYControl* fmPad = nullptr;
    CVMultiXYControl* timbrePad = nullptr;
    CEGARControl* pitchEnvelope = nullptr;
    CEGARControl* ampEnvelope = nullptr;
    int32_t page = 0;
    bool connectMode = false;
    std::vector<CView*> mixerPageViews;
    std::vector<CView*> delayPageViews;
    std::set<int32_t> voiceTags;
    std::atomic<int32_t> currentVoice{0};

    OstinHighlightFrame* highlightFrame = nullptr;
    EditorMailbox mailbox;
    // Open and showing: the one flag other threads read before posting.
    std::atomic<bool> showing{false};
    std::atomic<std::thread::id> editorThread;
};
