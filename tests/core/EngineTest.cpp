// The engine through its own entry points: connections, voice copy and paste, output pairs.
#include "tests/core/EngineHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "params/ParameterLayout.h"
#include "tools/host/WorstCaseScene.h"

using namespace ostin;

namespace {

// Voice v plays note 40 + v, so a recorded note number tells which voice sent it; the tests lean
// on this mapping.
constexpr int kFirstNote = 40;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int v = 0; v < kVoiceCount; ++v) {
            // A pitch step of 0.01 is one note here: voice 3 gets 0.43 and is expected as note 43.
            engine.setParameter(voiceParameter(v, kVoicePitch), (kFirstNote + v) / 100.0f);
            engine.setParameter(voiceParameter(v, kVoiceThreshold), 0.0f);
            engine.setParameter(mixerParameter(v, kMixerMute), 0.0f);
        }
    }

    // Internal clock, 120 bpm, 16th notes, playing.
    void runInternalClock()
    {
        engine.setParameter(kClockMode, 1.0f);
        engine.setParameter(kTempo, EngineHarness::linear(120, 20, 240));
        engine.setParameter(kClockRate, 0.5f);
        engine.setParameter(kPlayStop, 1.0f);
    }

    // Keeps the recorded order, which tests index into. The whole status byte is compared, so
    // note-ons on the first MIDI channel count, whatever their velocity, and those on other
    // channels are left out.
    std::vector<HarnessMidiEvent> noteOns() const
    {
        std::vector<HarnessMidiEvent> on;
        for (const HarnessMidiEvent& e : engine.midi)
            if (e.status == 0x90)
                on.push_back(e);
        return on;
    }

    // GoogleTest builds a new fixture for each test, so connections, copied voices and recorded
    // events don't carry over from one test to the next.
    EngineHarness engine;
};

TEST_F(EngineTest, BranchesFireTogetherInVoiceOrder)
{
    engine.effect().toggleConnection(0, 1);
    engine.effect().toggleConnection(0, 2);
    runInternalClock();
    // At 120 bpm a 16th lasts 0.125 s, or 5512.5 samples at 44100 Hz. 12000 samples hold two such
    // steps, and the expected count shows that the first tick comes one step after Play, not at
    // sample 0.
    engine.render(12000, 512, 0);
    const auto on = noteOns();
    // Has to be an ASSERT, since the loop below reads on[0] to on[5] without a further check.
    ASSERT_EQ(on.size(), 6u);  // two ticks, three voices each
    for (size_t tick = 0; tick < 2; ++tick)
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(on[3 * tick + k].note, kFirstNote + static_cast<int>(k));
            // Each tick's first note is the reference: for tick 1 and k = 2, on[5] must lie on the
            // same sample as on[3].
            EXPECT_EQ(on[3 * tick + k].sample, on[3 * tick].sample);
        }
}

TEST_F(EngineTest, TwoPulsesIntoOneNeuronPlayItsVoiceOnce)
{
    Ostin& effect = engine.effect();
    // Builds a diamond: 0 feeds 1 and 2, and both feed 3, so each tick reaches neuron 3 along two
    // paths of equal length.
    effect.toggleConnection(0, 1);
    effect.toggleConnection(0, 2);
    effect.toggleConnection(1, 3);
    effect.toggleConnection(2, 3);
    runInternalClock();
    engine.render(12000, 512, 0);
    int voiceThree = 0;
    for (const HarnessMidiEvent& e : noteOns())
        voiceThree += e.note == kFirstNote + 3 ? 1 : 0;
    // Two ticks, one note each. Playing the voice once per arriving pulse would give 4.
    EXPECT_EQ(voiceThree, 2);
}

TEST_F(EngineTest, CycleGuardAndProgramBytes)
{
    Ostin& effect = engine.effect();
    // The expected results fit a guard that looks at what neuron 0 can reach. 2 -> 0 and 2 -> 1
    // would close loops on the chain 0 -> 1 -> 2 and are refused. 3 and 4 may form a loop while
    // they are cut off from 0, but then 0 -> 3 is refused because it would lead into that loop.
    // The order of the steps therefore matters.
    struct Step {
        int from, to;
        bool connectedAfter;
    } steps[] = {{0, 1, true}, {1, 2, true}, {2, 0, false}, {2, 1, false},
                 {3, 4, true}, {4, 3, true}, {0, 3, false}};
    // No pair occurs twice in the table, so connectedAfter is also the final state and can be
    // checked again after the program is reloaded.
    for (const Step& s : steps) {
        effect.toggleConnection(s.from, s.to);
        EXPECT_EQ(effect.isConnected(s.from, s.to), s.connectedAfter) << s.from << " -> " << s.to;
    }
    // The program keeps the accepted connections only: rebuilding from it gives the same net.
    effect.setProgram(EngineHarness::kInitProgram + 1);
    // Shows that the program change really replaced the net; otherwise the check after switching
    // back could pass on connections left over from before.
    EXPECT_FALSE(effect.isConnected(0, 1));
    effect.setProgram(EngineHarness::kInitProgram);
    for (const Step& s : steps)
        EXPECT_EQ(effect.isConnected(s.from, s.to), s.connectedAfter) << s.from << " -> " << s.to;
}

TEST_F(EngineTest, ClearingConnectionsKeepsOrEmptiesTheProgram)
{
    Ostin& effect = engine.effect();
    effect.toggleConnection(0, 1);
    // With false, the live net is emptied but the program still holds 0 -> 1, so loading it again
    // brings the connection back. That also gives the later call with true something to clear.
    effect.clearConnections(false);
    EXPECT_FALSE(effect.isConnected(0, 1));
    effect.setProgram(EngineHarness::kInitProgram);
    EXPECT_TRUE(effect.isConnected(0, 1));
    effect.clearConnections(true);
    effect.setProgram(EngineHarness::kInitProgram);
    EXPECT_FALSE(effect.isConnected(0, 1));
}

TEST_F(EngineTest, PasteOntoItselfReappliesAndReportsTwentyValues)
{
    Ostin& effect = engine.effect();
    // Steps of 0.05 give twenty different values from 0 to 0.95, so parameters swapped by the
    // paste would show up.
    for (int k = 0; k < kVoiceBlockSize; ++k)
        effect.setParameter(voiceParameter(3, k), 0.05f * k);
    const float before = effect.getParameter(voiceParameter(3, kVoicePitch));
    effect.copyVoice(3);
    // Must come after the setup and the copy, so that what is counted below comes from the paste
    // alone.
    engine.automation.clear();
    effect.pasteVoice(3);
    ASSERT_EQ(engine.automation.size(), 20u);
    for (int k = 0; k < kVoiceBlockSize; ++k) {
        // The reports are expected in ascending parameter order, starting at the voice's first
        // parameter.
        EXPECT_EQ(engine.automation[k].index, voiceParameter(3, k));
        EXPECT_EQ(engine.automation[k].value, effect.getParameter(voiceParameter(3, k)));
    }
    EXPECT_EQ(effect.getParameter(voiceParameter(3, kVoicePitch)), before);
}

TEST_F(EngineTest, PasteCopiesTheVoiceBlockOnly)
{
    Ostin& effect = engine.effect();
    effect.pasteVoice(2);  // nothing copied yet
    EXPECT_TRUE(engine.automation.empty());
    effect.setParameter(voiceParameter(1, kVoiceFmAmount), 0.7f);
    // Panning belongs to the mixer parameters, outside the voice block, so voice 5 must not take
    // over this value.
    effect.setParameter(mixerParameter(1, kMixerPanning), 0.1f);
    effect.copyVoice(1);
    effect.pasteVoice(5);
    EXPECT_EQ(effect.getParameter(voiceParameter(5, kVoiceFmAmount)), 0.7f);
    EXPECT_EQ(effect.getParameter(voiceParameter(5, kVoicePitch)), effect.getParameter(voiceParameter(1, kVoicePitch)));
    EXPECT_NE(effect.getParameter(mixerParameter(5, kMixerPanning)), 0.1f);
    // Voices outside the range are ignored.
    engine.automation.clear();
    // A voice has been copied by now, so it is the index 7, one past the last voice, that must
    // keep the paste from reporting anything.
    effect.copyVoice(-1);
    effect.pasteVoice(7);
    EXPECT_TRUE(engine.automation.empty());
}

TEST_F(EngineTest, EveryVoicePairIsBitIdentical)
{
    // Connects neuron 0 to every other one, so that one tick strikes all the voices.
    for (int v = 1; v < kVoiceCount; ++v)
        engine.effect().toggleConnection(0, v);
    for (int v = 0; v < kVoiceCount; ++v) {
        engine.setParameter(voiceParameter(v, kVoiceFmSend), 0.8f);
        engine.setParameter(voiceParameter(v, kVoiceFmReceive), 0.3f);
        engine.setParameter(voiceParameter(v, kVoiceAmSend), 0.5f);
        engine.setParameter(voiceParameter(v, kVoiceAmReceive), 0.5f);
    }
    runInternalClock();
    // Two silent outputs are identical too; this makes sure that each voice was heard at some
    // point, so the comparison means something.
    bool sounded[kVoiceCount] = {};
    for (int block = 0; block < 20; ++block) {
        engine.process(997);
        for (int v = 0; v < kVoiceCount; ++v) {
            // Outputs 0 and 1 come before the voice pairs: voice 0 is on 2 and 3, voice 6 on 14
            // and 15.
            const float* own = engine.output(2 * v + 2);
            EXPECT_EQ(std::memcmp(own, engine.output(2 * v + 3), sizeof(float) * 997), 0) << "voice " << v;
            for (int j = 0; j < 997; ++j)
                sounded[v] = sounded[v] || own[j] != 0.0f;
        }
    }
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_TRUE(sounded[v]) << "voice " << v;
}

}  // namespace

namespace {

// Every voice sounding and sending and receiving FM and AM into the FX, struck by MIDI only.
void crossModulatedScene(EngineHarness& engine, float feedback)
{
    setWorstCaseScene([&engine](int32_t index, float value) { engine.setParameter(index, value); }, feedback);
}

// Sends seven note-ons in one list, with zeroed time offsets and no note-offs.
void strike(EngineHarness& engine)
{
    VstMidiEvent notes[7] = {};
    VstEvent* list[7];
    for (int i = 0; i < 7; ++i) {
        notes[i].type = kVstMidiType;
        notes[i].byteSize = sizeof(VstMidiEvent);
        notes[i].midiData[0] = static_cast<char>(0x90);
        notes[i].midiData[1] = static_cast<char>(std::array<int, 7>{60, 62, 64, 65, 67, 69, 71}[i]);
        notes[i].midiData[2] = 100;
        // These pointers refer to local storage, valid until strike() returns.
        list[i] = reinterpret_cast<VstEvent*>(&notes[i]);
    }
    // VstEvents declares just a short pointer array at its end, so room for all seven pointers is
    // added behind the struct. The vector also zeroes the remaining header fields.
    std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof list);
    auto* events = reinterpret_cast<VstEvents*>(storage.data());
    events->numEvents = 7;
    std::memcpy(events->events, list, sizeof list);
    engine.effect().processEvents(events);
}

}  // namespace

// After a burst with cross AM and FM and the FX, once the sound has died away the engine takes
// its quiet path by itself and every output is exactly 0 from then on.
TEST(EngineQuietTest, ComesBackToTheQuietPathAfterSound)
{
    for (float feedback : {0.0f, 0.6f, 0.9f}) {
        SCOPED_TRACE(feedback);
        EngineHarness engine(512);
        crossModulatedScene(engine, feedback);
        for (int block = 0; block < 431; ++block) {  // about 5 s, a chord every 4 blocks
            if (block % 4 == 0)
                strike(engine);
            engine.process(512);
        }
        // The wait below has to start from a sounding engine, or the return to the quiet path
        // would prove nothing.
        ASSERT_FALSE(engine.effect().renderedQuietly());
        int quietBlocks = 0;
        // 86 blocks of 512 samples are about one second. The loop ends early once 860 quiet blocks
        // have come in a row.
        for (int block = 0; block < 120 * 86 && quietBlocks < 10 * 86; ++block) {
            engine.process(512);
            // One block off the quiet path sets the count back to 0, so separate quiet spells
            // don't add up.
            quietBlocks = engine.effect().renderedQuietly() ? quietBlocks + 1 : 0;
            // The block in which the quiet path begins may still end the tail; from the next on,
            // every sample is 0.
            for (int c = 0; c < EngineHarness::kOutputs && quietBlocks > 1; ++c)
                for (int j = 0; j < 512; ++j) {
                    ASSERT_EQ(engine.output(c)[j], 0.0f) << "output " << c << " in quiet block " << block;
                }
        }
        EXPECT_EQ(quietBlocks, 10 * 86) << "ten seconds on the quiet path within two minutes";
    }
}

// A block in which everything rests is skipped in one step. Through rests in which note-offs
// fall due, a stopped clock drifts on, levels and FX settings glide and the AM filter ripples,
// each ended by a strike or by Play, the engine gives the outputs and MIDI of one that takes
// every block sub-block by sub-block.
TEST(EngineQuietTest, RestingBlocksGiveWhatTheirSubBlocksGive)
{
    using Action = std::function<void(EngineHarness&)>;
    // An action is applied to both engines, then the given time is rendered. With 0 seconds the
    // next action follows before any block is processed.
    struct Step {
        Action action;
        double seconds;
    };
    const auto set = [](std::vector<std::pair<int32_t, float>> values) -> Action {
        // The returned function owns its copy of the values, so it can run later and repeatedly.
        // They are applied in list order, which is why Play stands last in play.
        return [values](EngineHarness& e) {
            for (const auto& [index, value] : values)
                e.setParameter(index, value);
        };
    };
    const Action play = set({{kClockMode, 1.0f}, {kClockRate, 0.5f}, {kPlayStop, 1.0f}});
    const Action stop = set({{kPlayStop, 0.0f}});
    const Action hit = [](EngineHarness& e) { strike(e); };
    // Every voice MIDI Only with long gates: notes still on when the clock stops, nothing sounds.
    const Action midiOnly = [](EngineHarness& e) {
        for (int v = 0; v < kVoiceCount; ++v) {
            e.setParameter(voiceParameter(v, kVoiceThreshold), 0.0f);
            e.setParameter(voiceParameter(v, kVoiceMidiOnly), 1.0f);
            e.setParameter(voiceParameter(v, kVoiceAmpDecayTime), 0.9f);
            e.setParameter(mixerParameter(v, kMixerMute), 0.0f);
        }
    };
    // Cross AM played by the clock leaves the AM follower standing still above its floor.
    const Action crossModulated = [&](EngineHarness& e) {
        crossModulatedScene(e, 0.3f);
        for (int v = 0; v < kVoiceCount; ++v)
            e.setParameter(voiceParameter(v, kVoiceThreshold), 0.0f);
        play(e);
    };
    const Action dry = [](EngineHarness& e) {
        for (int v = 0; v < kVoiceCount; ++v)
            e.setParameter(mixerParameter(v, kMixerFxSend), 0.0f);
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        // Keeps two engines that both sent nothing from passing as equal where MIDI is expected.
        size_t midiEvents;  // at least
    } scenes[] = {
        {"note-offs due in the rest, then Play after the stopped clock drifted",
         {{midiOnly, 0.0}, {play, 0.3}, {stop, 1.0}, {play, 0.5}, {stop, 0.5}},
         10},
        {"a voice's level, the master, the FX level and the FX settings each gliding in a rest after cross AM",
         {{crossModulated, 1.0},
          {stop, 10.0},
          {set({{mixerParameter(0, kMixerLevel), 0.3f}}), 0.03},
          {hit, 8.0},
          {set({{kMasterLevel, 0.5f}}), 0.03},
          {hit, 8.0},
          {set({{kFxLevel, 0.4f}}), 0.03},
          {hit, 8.0},
          {set({{kLeftDelayTime, 0.1f}, {kFilterFrequency, 0.2f}, {kFilterWidth, 0.7f}}), 0.05},
          {hit, 8.0}},
         10},
        {"a strike with nothing else moving", {{dry, 0.5}, {hit, 2.0}}, 0},
    };
    for (const auto& scene : scenes)
        for (int32_t block : {512, 333}) {
            SCOPED_TRACE(scene.what);
            SCOPED_TRACE(block);
            EngineHarness skipping(block), stepping(block);
            // The sole difference between the two engines; from here on both must get the same
            // calls in the same order.
            stepping.effect().useRestingBlocks(false);
            int restingBlocks = 0;
            for (const Step& step : scene.steps) {
                step.action(skipping);
                step.action(stepping);
                // The time is cut down to whole blocks: 0.03 s is 1323 samples, giving 2 blocks of
                // 512 or 3 of 333. The next action thus lands while a glide may still be under
                // way.
                for (int b = 0; b < static_cast<int>(step.seconds * 44100 / block); ++b) {
                    skipping.process(block);
                    stepping.process(block);
                    restingBlocks += skipping.effect().renderedQuietly() ? 1 : 0;
                    // Compares bits, so even 0 against -0 counts as a difference.
                    for (int c = 0; c < EngineHarness::kOutputs; ++c)
                        ASSERT_EQ(std::memcmp(skipping.output(c), stepping.output(c), sizeof(float) * block), 0)
                            << "output " << c << " at " << skipping.blockStart();
                }
            }
            // Without enough quiet blocks over the whole scene, the two engines would agree
            // without the shortcut having been put to use.
            EXPECT_GT(restingBlocks, 20);
            // Has to stop the test on a mismatch, because the loop below indexes both lists by the
            // first one's size.
            ASSERT_EQ(skipping.midi.size(), stepping.midi.size());
            EXPECT_GE(skipping.midi.size(), scene.midiEvents);
            for (size_t i = 0; i < skipping.midi.size(); ++i) {
                const HarnessMidiEvent &a = skipping.midi[i], &b = stepping.midi[i];
                // The sample position is compared as well, so a note-off falling due inside a
                // skipped block must keep its exact time.
                EXPECT_TRUE(a.sample == b.sample && a.status == b.status && a.note == b.note &&
                            a.velocity == b.velocity)
                    << "MIDI event " << i;
            }
        }
}
