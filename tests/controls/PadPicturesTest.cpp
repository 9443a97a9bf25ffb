// Pictures of the envelope editors and XY pads at the editor's sizes in several states, over
// the panel's dark grey, for a person to look at; each also checks that the state was drawn.
#include <gtest/gtest.h>

#include "EnvelopeEditorFixture.h"
#include "controls/CVMultiXYControl.h"

namespace {

struct EnvelopeState {
    EnvelopeTags tags;
    float attack, attackCurve, level, decay, decayCurve;
};

struct PadState {
    float x, y;
};

TEST(PadPictures, EnvelopesAndPadsInSeveralStates)
{
    // Left to right: the amplitude envelope as built (before any echo), a typical one with a
    // straight attack, the pitch envelope with a slow attack and slow decay (both overshoot into
    // the clip), and a fast-attack fast-decay pitch envelope with a low peak.
    const EnvelopeState envelopes[] = {
        {kAmpTags, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f},
        {kAmpTags, 0.4f, 0.5f, 1.0f, 0.6f, 0.3f},
        {kPitchTags, 1.0f, 0.0f, 0.6f, 0.8f, 1.0f},
        {kPitchTags, 0.2f, 1.0f, 0.3f, 0.15f, 0.0f},
    };
    const PadState pads[] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {0.3f, 0.7f}};
    constexpr int32_t kGap = 8, kWidth = 4 * (100 + kGap) + kGap, kHeight = 59 + 49 + 3 * kGap;
    TagTraffic traffic;
    auto* frame = new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, &traffic);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t left = kGap + i * (100 + kGap);
        const EnvelopeState& e = envelopes[i];
        CEGARControl* envelope = makeEnvelope(CRect(left, kGap, left + 100, kGap + 59), &traffic, e.tags);
        if (e.attack >= 0.0f) {
            envelope->setValueForTag(e.tags.attackTime, e.attack);
            envelope->setValueForTag(e.tags.attackCurve, e.attackCurve);
            envelope->setValueForTag(e.tags.attackLevel, e.level);
            envelope->setValueForTag(e.tags.decayTime, e.decay);
            envelope->setValueForTag(e.tags.decayCurve, e.decayCurve);
        }
        frame->addView(envelope);
        auto* pad = new CVMultiXYControl(CRect(left, 2 * kGap + 59, left + 99, 2 * kGap + 59 + 49), &traffic, 198, 199);
        pad->setValueForTag(198, pads[i].x);
        pad->setValueForTag(199, pads[i].y);
        frame->addView(pad);
    }
    COffscreenContext image(kWidth, kHeight);
    image.setFillColor(MakeCColor(36, 36, 36));
    image.drawRect(image.getSurfaceRect(), kDrawFilled);
    frame->draw(&image);
    EXPECT_TRUE(image.savePng(OSTIN_TEST_OUTPUT_DIR "/pads-and-envelopes.png"));

    // The first pad's ring sits in its top-left corner, the third's in its bottom-right.
    const int32_t padTop = 2 * kGap + 59;
    EXPECT_GE(image.getPixel(kGap, padTop + 4).red, 150);
    EXPECT_GE(image.getPixel(kGap + 2 * (100 + kGap) + 98, padTop + 44).red, 150);
    // The as-built envelope's decay end is a grey-outlined square on the bottom line.
    EXPECT_EQ(image.getPixel(kGap + 26, kGap + 54), kHandleFrame);
    frame->forget();
}

}  // namespace
