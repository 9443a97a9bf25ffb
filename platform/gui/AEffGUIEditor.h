// The editor binding: the host's editor opcodes on one side, the frame on the other.
#pragma once

#include <cstdint>

#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/vst/AEffEditor.h"

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    // Releases a frame a subclass left open.
    ~AEffGUIEditor() override;

    // Any thread: a parameter changed; the editor moves its control (nothing here).
    virtual void setParameter(int32_t index, float value);

    // The rectangle set by the subclass (rect); false while it is empty.
    bool getRect(ERect** rect) override;
    // Records the parent window; the subclass then builds its frame.
    bool open(void* parentWindow) override;
    // Clears the parent window; the subclass releases its frame first.
    void close() override;
    // The frame's idle work: events, timers, redraw.
    void idle() override;
    // Stores the mode knobs follow (CKnobMode); always accepted.
    bool setKnobMode(int32_t mode) override;
    int32_t getKnobMode() const override { return knobMode; }

    // A control's gesture: passed to the host as beginEdit / endEdit of the tag.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

protected:
    ERect rect{};
    int32_t knobMode = kCircularMode;
};
