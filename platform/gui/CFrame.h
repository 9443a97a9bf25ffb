// The root view: owns the window through the backend, redraws dirty views on idle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/CViewContainer.h"

class IPlatformFrame;
class VSTGUIEditorInterface;

class CFrame : public CViewContainer {
public:
    // Editor thread: opens a child window of parentWindow (X11 Window id or HWND); with a
    // null parent the frame draws into an offscreen image and gets its events injected.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Editor thread: window events and timers, then redraws what is dirty or invalid.
    virtual void idle();
    // Editor thread: draws every queued area now.
    void redrawInvalid();

    // A modal view receives every press until it is released (set to null).
    virtual bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }
    virtual void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    // Editor thread: the editor's knob mode (CKnobMode); circular without an editor.
    virtual int32_t getKnobMode() const;
    virtual void beginEdit(int32_t tag);
    virtual void endEdit(int32_t tag);
    VSTGUIEditorInterface* getEditor() const { return editor; }
    void* getSystemWindow() const { return parentWindow; }
    bool hasLiveWindow() const;

    // Editor thread: the pointer during a drag (screen coordinates). A hidden pointer is shown
    // again by showPointer or, at the latest, when the frame closes; extra calls do nothing.
    void hidePointer();
    void showPointer();
    bool isPointerHidden() const { return pointerHidden; }
    bool getPointerPosition(CPoint& screen) const;
    void setPointerPosition(const CPoint& screen);

    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Queues rect (frame coordinates) for the next redraw.
    void invalidRect(const CRect& rect) override;
    void invalid() override;
    bool isTypeOf(const char* name) const override;

    // Container: view is leaving the tree; focus, modal and press pointers let go of it.
    void onViewRemoved(CView* view);
    // Areas waiting to be redrawn.
    const std::vector<CRect>& getInvalidRects() const { return invalidRects; }

private:
    static bool isInside(const CView* view, const CView* ancestor);
    void invalidateDirtyViews();

    VSTGUIEditorInterface* editor;
    void* parentWindow;
    std::unique_ptr<IPlatformFrame> platformFrame;
    std::vector<CRect> invalidRects;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    bool inIdle = false;
    bool pointerHidden = false;
};
