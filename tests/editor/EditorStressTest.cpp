// The editor open while a host works it from other threads: automation and a network firing
// fast on the audio thread, while the editor thread opens, drags, Shift-clicks and closes the
// editor again and again. Run under ThreadSanitizer by tools/test.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "editor/OstinEditor.h"
#include "params/ParameterLayout.h"
#include "params/ParameterTags.h"
#include "platform/gui/CFrame.h"
#include "tests/core/EngineHarness.h"

using namespace ostin;

namespace {

constexpr int kRounds = 60;

struct Gesture {
    CPoint from;
    CPoint to;
    int32_t buttons;
};

// What a user does in one round: the voice selector, a neuron, a level slider, a mute
// button, connection mode with a Shift-click, and the page switch.
constexpr Gesture kGestures[] = {
    {{256, 92}, {256, 72}, kLButton},          {{161, 162}, {161, 120}, kLButton},
    {{123, 378}, {123, 395}, kLButton},        {{110, 340}, {110, 340}, kLButton},
    {{198, 123}, {198, 123}, kLButton},        {{161, 218}, {161, 218}, kLButton | kShift},
    {{198, 123}, {198, 123}, kLButton},        {{30, 320}, {30, 320}, kLButton},
    {{30, 320}, {30, 320}, kLButton},
};

void perform(CFrame& frame, const Gesture& g)
{
    frame.onMouseDown(g.from, g.buttons);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const CPoint p(g.from.h + (g.to.h - g.from.h) * i / steps, g.from.v + (g.to.v - g.from.v) * i / steps);
        frame.onMouseMoved(p, g.buttons);
    }
    frame.onMouseUp(g.to, g.buttons);
}

TEST(EditorStressTest, EditorThreadWorksTheEditorWhileTheAudioThreadPlaysAndAutomates)
{
    EngineHarness engine(128);
    Ostin& effect = engine.effect();
    auto* editor = new OstinEditor(&effect);
    effect.setEditor(editor);
    // The network at its fastest: every neuron fires on every 32nd at 240 bpm.
    effect.setParameter(kClockMode, 1.0f);
    effect.setParameter(kTempo, 1.0f);
    effect.setParameter(kClockRate, 0.0f);
    effect.setParameter(kPlayStop, 1.0f);
    for (int v = 0; v < kVoiceCount; ++v)
        effect.setParameter(voiceParameter(v, kVoiceThreshold), 0.0f);

    std::atomic<bool> done{false};
    std::atomic<int> badSamples{0};
    std::thread audio([&] {
        for (int block = 0; !done.load(); ++block) {
            const int index = block % kParameterCount;
            // Automation of everything but the clock, which keeps the network firing.
            if (index < kTempo)
                effect.setParameter(index, float(block % 97) / 96.0f);
            engine.process(1 + block % 128);
            if (!std::isfinite(engine.output(0)[0]))
                badSamples.fetch_add(1);
        }
    });

    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(editor->open(nullptr));
        CFrame* frame = editor->getFrame();
        ASSERT_NE(frame, nullptr);
        for (const Gesture& g : kGestures) {
            perform(*frame, g);
            editor->idle();
        }
        editor->close();
        editor->idle();
    }
    done.store(true);
    audio.join();
    EXPECT_EQ(badSamples.load(), 0);
    EXPECT_FALSE(editor->isOpen());
}

}  // namespace
