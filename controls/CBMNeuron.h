// STUB
#pragma once
#include <atomic>
#include "editor/CBMControlListener.h"
#include "platform/gui/CKnob.h"
class CTypogridResource;
class CBMNeuron : public CKnob {
public:
    CBMNeuron(const CRect& s, CBMControlListener* l, int32_t t, CTypogridResource*) : CKnob(s, l, t, nullptr, nullptr) {}
    int32_t inputLevel = 0, thresholdLevel = 0;
    bool selected = false, targeted = false, feedsSelected = false, connectMode = false;
    void setFlashLevel(uint8_t a) { flash = a; }
    uint8_t getFlashLevel() const { return flash; }
    CMouseEventResult onMouseDown(const CPoint& w, int32_t b) override { if (auto* l = dynamic_cast<CBMControlListener*>(listener)) l->selectVoiceOfNeuron(this); return CKnob::onMouseDown(w, b); }
    bool isTypeOf(const char* n) const override { return isName(n, "CBMNeuron") || CKnob::isTypeOf(n); }
    std::atomic<uint8_t> flash{255};
};
