// The plug-in's editor: builds the window's controls on open and binds their tags to parameters.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/OstinEditorLink.h"
#include "editor/OstinStockLayout.h"
#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/CControlListener.h"

class CBitmap;
class CControl;
class CView;
class Ostin;

class OstinEditor : public AEffGUIEditor, public CControlListener, public OstinEditorLink {
public:
    static constexpr int32_t kTagCount = 224;

    explicit OstinEditor(Ostin* plugin);
    ~OstinEditor() override;

    // Editor thread: builds the frame and its controls in parentWindow (null: offscreen).
    bool open(void* parentWindow) override;
    // Editor thread: releases the frame and every control.
    void close() override;
    // Any thread: moves the control of a parameter (value as the manager's editor value).
    void setParameter(int32_t index, float value) override;

    // Editor thread: gestures of a control's tag reach the host as its parameter's.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    // Editor thread: a control changed through the user.
    void valueChanged(CControl* control) override;

    // OstinEditorLink, any thread.
    void parameterChanged(int index, float editorValue) override;
    void showNeuronInput(int, int) override {}
    void showNeuronThreshold(int, int) override {}
    void flashNeuron(int) override {}
    void highlightParameter(int, bool) override {}
    void programChanged() override {}

    // The lower panel: 0 mixer, 1 delay; survives closing.
    int32_t getPage() const { return page; }
    void setPage(int32_t newPage);
    // The control carrying tag while open, else null.
    CControl* getControl(int32_t tag) const;

private:
    void createControl(const StockControlEntry& entry, CBitmap* picture);
    // The index a tag edits (the voice panel shows voice 0 for now); -1 for none.
    static int32_t parameterOfTag(int32_t tag);
    void automate(int32_t index, float value);
    void showSolo(float value);
    void showPlayStop(float value);
    void releaseFrame();

    Ostin* plugin;
    CBitmap* backgroundBitmap;
    int32_t page = 0;
    std::vector<CView*> mixerPageViews;
    std::vector<CView*> delayPageViews;
    std::array<CControl*, kTagCount> controlsByTag{};

    // Parameter changes may come from the audio thread while the editor thread closes:
    // they read the controls only between these marks, and close waits for them.
    std::atomic<bool> published{false};
    std::atomic<int32_t> readers{0};
};
