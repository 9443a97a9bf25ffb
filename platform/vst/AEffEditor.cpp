// Default editor behaviour: no rectangle, the parent window remembered while open.
#include "platform/vst/AEffEditor.h"

// Remembers the host's parent window from open until close and derives isOpen from that pointer
// alone; drawing, timers and knob modes are left to overrides.
AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner) {}

AEffEditor::~AEffEditor() = default;

AudioEffect* AEffEditor::getEffect() const { return effect; }

bool AEffEditor::getRect(ERect** rect)
{
    // Cleared so that a caller who ignores the result does not read a stale pointer.
    if (rect != nullptr)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return true;
}

void AEffEditor::close() { systemWindow = nullptr; }

bool AEffEditor::isOpen() const { return systemWindow != nullptr; }

void AEffEditor::idle() {}

bool AEffEditor::setKnobMode(int32_t) { return false; }
