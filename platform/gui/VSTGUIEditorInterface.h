// What a frame asks of the editor that owns it: gestures, knob mode and idle work.
#pragma once

#include <cstdint>

class CFrame;

enum CKnobMode : int32_t { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;

    // Editor thread: lets the host run while a control loops (nothing to do here).
    virtual void doIdleStuff() {}
    // Editor thread: how knobs follow the mouse (CKnobMode).
    virtual int32_t getKnobMode() const { return kCircularMode; }
    // Editor thread: a control's gesture on tag starts or ends.
    virtual void beginEdit(int32_t tag) = 0;
    virtual void endEdit(int32_t tag) = 0;
    // The open frame, or null.
    virtual CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};
