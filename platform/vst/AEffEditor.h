// Base of the plug-in's editor: the host's edit opcodes arrive here as virtual calls.
#pragma once

#include <cstdint>

#include "platform/vst/VstAbi.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect);
    virtual ~AEffEditor();

    AudioEffect* getEffect() const;

    // Editor thread: the window rectangle; false when there is none.
    virtual bool getRect(ERect** rect);
    // Editor thread: parent is the X11 Window id (as void*) on Linux, the HWND on Windows.
    virtual bool open(void* parentWindow);
    // Editor thread.
    virtual void close();
    // Any thread.
    virtual bool isOpen() const;
    // Editor thread: redraw and timers; hosts do not call it reliably.
    virtual void idle();
    // Editor thread.
    virtual bool setKnobMode(int32_t mode);

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
