// The editor's two envelope editors (amplitude: no attack level; pitch: with one) on an
// offscreen frame, at the editor's size and colours.
#pragma once

#include "ControlOnFrame.h"
#include "controls/CEGARControl.h"

struct EnvelopeTags {
    int32_t attackTime, attackCurve, attackLevel, decayTime, decayCurve;
};

constexpr EnvelopeTags kAmpTags{189, 190, -1, 191, 192};
constexpr EnvelopeTags kPitchTags{193, 194, 197, 195, 196};

// Handle indices: the origin, the attack peak, the decay end.
constexpr int32_t kAttack = 1;
constexpr int32_t kDecay = 2;

constexpr CColor kHatch{65, 122, 163, 75};
constexpr CColor kCurve{100, 100, 100, 255};
constexpr CColor kHandleFrame{100, 100, 100, 255};
constexpr CColor kHandleFill{36, 36, 36, 255};

inline CEGARControl* makeEnvelope(const CRect& rect, CBMControlListener* listener, const EnvelopeTags& t)
{
    return new CEGARControl(rect, listener, t.attackTime, t.attackCurve, t.attackLevel, t.decayTime, t.decayCurve,
                            kHatch, kTransparentCColor, kCurve, kHandleFrame, kHandleFill);
}

class EnvelopeEditor : public ControlOnFrame {
protected:
    // 100 x 59 as in the editor; its handle area is (20, 17, 120, 72).
    static constexpr CRect kRect{20, 15, 120, 74};

    // Replaces the envelope placed before, if any.
    CEGARControl* placeEnvelope(const EnvelopeTags& t)
    {
        if (envelope != nullptr)
            frame->removeView(envelope);
        tags = t;
        envelope = place(makeEnvelope(kRect, &traffic, t));
        return envelope;
    }
    // Parameter values as the editor's echo would set them.
    void setEnvelope(float attack, float attackCurve, float level, float decay, float decayCurve)
    {
        envelope->setValueForTag(tags.attackTime, attack);
        envelope->setValueForTag(tags.attackCurve, attackCurve);
        envelope->setValueForTag(tags.attackLevel, level);
        envelope->setValueForTag(tags.decayTime, decay);
        envelope->setValueForTag(tags.decayCurve, decayCurve);
    }
    CRect rectOf(int32_t index) const
    {
        CRect rect;
        envelope->getHandleRect(envelope->getHandle(index), rect);
        return rect;
    }
    CPoint centerOf(int32_t index) const
    {
        CPoint center;
        envelope->getHandleCenter(envelope->getHandle(index), center);
        return center;
    }

    EnvelopeTags tags{};
    CEGARControl* envelope = nullptr;
};
