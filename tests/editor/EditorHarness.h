// An Ostin built in-process whose host callback records automation and edit gestures, with
// its editor opened on an offscreen frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Ostin.h"
#include "editor/OstinEditor.h"
#include "platform/gui/CFrame.h"

struct HostCall {
    int32_t opcode;  // audioMasterAutomate, audioMasterBeginEdit or audioMasterEndEdit
    int32_t index;
    float value;     // automation only
    bool operator==(const HostCall& o) const { return opcode == o.opcode && index == o.index && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const HostCall& call);

class EditorHarness {
public:
    EditorHarness();
    ~EditorHarness();

    Ostin& effect() { return *plugin; }
    OstinEditor& editor() { return *static_cast<OstinEditor*>(plugin->getEditor()); }
    CFrame* frame() { return editor().getFrame(); }

    void openOffscreen() { editor().open(nullptr); }
    void click(int32_t x, int32_t y, int32_t buttons = kLButton);

    // Host calls of the editor's kinds since the last clear.
    std::vector<HostCall> calls;

    static HostCall automate(int32_t index, float value) { return {audioMasterAutomate, index, value}; }
    static HostCall begin(int32_t index) { return {audioMasterBeginEdit, index, 0.0f}; }
    static HostCall end(int32_t index) { return {audioMasterEndEdit, index, 0.0f}; }

private:
    static intptr_t VSTCALLBACK callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                         float opt);
    std::unique_ptr<Ostin> plugin;
};
