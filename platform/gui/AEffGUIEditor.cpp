// The editor binding: rectangle, open and close, idle and the host's edit gestures.
#include "platform/gui/AEffGUIEditor.h"

#include "platform/gui/CFrame.h"
#include "platform/vst/AudioEffect.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {}

AEffGUIEditor::~AEffGUIEditor()
{
    if (frame != nullptr) {
        // The member is cleared before the reference is dropped, so code reached while the frame
        // is torn down finds no frame instead of a dying one.
        CFrame* open = frame;
        frame = nullptr;
        open->forget();
    }
}

void AEffGUIEditor::setParameter(int32_t, float) {}

bool AEffGUIEditor::getRect(ERect** answer)
{
    if (answer == nullptr)
        return false;
    *answer = &rect;
    // The pointer is stored even for an empty rectangle; only the result tells the two cases
    // apart.
    return rect.right > rect.left && rect.bottom > rect.top;
}

bool AEffGUIEditor::open(void* parentWindow) { return AEffEditor::open(parentWindow); }

void AEffGUIEditor::close() { AEffEditor::close(); }

void AEffGUIEditor::idle()
{
    // Idle calls that arrive before a frame is built or after it is released do nothing.
    if (frame != nullptr)
        frame->idle();
}

bool AEffGUIEditor::setKnobMode(int32_t mode)
{
    knobMode = mode;
    return true;
}

void AEffGUIEditor::beginEdit(int32_t tag)
{
    if (effect != nullptr)
        effect->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int32_t tag)
{
    if (effect != nullptr)
        effect->endEdit(tag);
}
