// The in-process host of the editor tests.
#include "tests/editor/EditorHarness.h"

#include <ostream>

namespace {

// The callback is static and is handed no harness, so it finds its target here. Only one harness
// can record at a time; a second would take over the pointer.
EditorHarness* current = nullptr;

}  // namespace

std::ostream& operator<<(std::ostream& out, const HostCall& call)
{
    // Used by GoogleTest to print records in failed comparisons.
    const char* name = call.opcode == audioMasterAutomate   ? "automate"
                       : call.opcode == audioMasterBeginEdit ? "begin"
                                                             : "end";
    return out << name << "(" << call.index << ", " << call.value << ")";
}

EditorHarness::EditorHarness()
{
    // Set before the plug-in is built, since its constructor already receives the callback.
    current = this;
    plugin = std::make_unique<Ostin>(&EditorHarness::callback);
    plugin->setEditor(new OstinEditor(plugin.get()));
    // Tests start with an empty record, whatever the construction reported.
    calls.clear();
}

EditorHarness::~EditorHarness()
{
    // The plug-in goes first, while the pointer still leads to a live harness for calls made
    // during its destruction.
    plugin.reset();
    current = nullptr;
}

void EditorHarness::click(int32_t x, int32_t y, int32_t buttons)
{
    frame()->onMouseDown(CPoint(x, y), buttons);
    frame()->onMouseUp(CPoint(x, y), buttons);
}

intptr_t VSTCALLBACK EditorHarness::callback(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterAutomate:
        if (current != nullptr)
            current->calls.push_back({opcode, index, opt});
        return 0;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        if (current != nullptr)
            current->calls.push_back({opcode, index, 0.0f});
        return 1;
    default:
        return 0;
    }
}
