// Connection edits, parameter changes, program changes and chunk restores from other threads
// while the engine renders and plays controllers; run under AddressSanitizer and ThreadSanitizer
// by tools/test.sh.
#include "tests/core/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "params/ParameterLayout.h"
#include "tests/core/AssignedControllers.h"

using namespace ostin;

namespace {

// Renders this many blocks on one thread while a second edits, copies and pastes, a third races it
// on the connections and a fourth sets parameters. The audio thread raises the done flag when it
// has finished, and the other loops run until they see it. Afterwards the samples must have been
// finite, notes must have been sent, and the connections must hold no cycle reachable from the
// first neuron.
constexpr int kBlocks = 8000;

TEST(EngineStressTest, EditsFromOtherThreadsWhileRendering)
{
    EngineHarness engine(256);
    Ostin& effect = engine.effect();
    effect.setParameter(kClockMode, 1.0f);
    effect.setParameter(kTempo, 1.0f);
    effect.setParameter(kClockRate, 0.0f);
    effect.setParameter(kPlayStop, 1.0f);
    for (int v = 0; v < kVoiceCount; ++v)
        effect.setParameter(mixerParameter(v, kMixerFxSend), 0.5f);

    std::atomic<bool> done{false};
    std::atomic<int> badSamples{0};

    std::thread audio([&] {
        for (int block = 0; block < kBlocks; ++block) {
            engine.process(1 + block % 256);
            for (int channel = 0; channel < EngineHarness::kOutputs; ++channel)
                for (int j = 0; j < 1 + block % 256; ++j)
                    if (!std::isfinite(engine.output(channel)[j]))
                        badSamples.fetch_add(1);
        }
        done.store(true);
    });

    // The editor: connections, clearing, copy and paste.
    std::thread editor([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> neuron(0, 6);
        for (int i = 0; !done.load(); ++i) {
            effect.toggleConnection(neuron(random), neuron(random));
            if (i % 101 == 0)
                effect.clearConnections(i % 202 == 0);
            if (i % 37 == 0) {
                effect.copyVoice(neuron(random));
                effect.pasteVoice(neuron(random));
            }
            for (int a = 0; a < kVoiceCount; ++a)
                for (int b = 0; b < kVoiceCount; ++b)
                    (void)effect.isConnected(a, b);
        }
    });

    // A second editing thread racing the first on the same connections.
    std::thread racer([&] {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> neuron(0, 6);
        while (!done.load())
            effect.toggleConnection(neuron(random), neuron(random));
    });

    // Host automation: every parameter, with values a host might send.
    std::thread automation([&] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> index(0, kParameterCount - 1);
        std::uniform_real_distribution<float> value(-0.25f, 1.25f);
        for (int i = 0; !done.load(); ++i) {
            const int p = index(random);
            // Keep the clock running internally so the network keeps firing.
            if (p == kClockMode || p == kPlayStop)
                continue;
            effect.setParameter(p, i % 53 == 0 ? std::nanf("") : value(random));
        }
    });

    audio.join();
    editor.join();
    racer.join();
    automation.join();
    EXPECT_EQ(badSamples.load(), 0);
    ConnectionGraph final;
    for (int a = 0; a < kVoiceCount; ++a)
        for (int b = 0; b < kVoiceCount; ++b)
            if (effect.isConnected(a, b))
                final = final.with(a, b);
    EXPECT_FALSE(final.reachesCycleFromFirst());

    // Whether the storm's random thresholds let anything fire depends on how the threads met;
    // afterwards, with every threshold at 0 and the clock running, the network must play.
    engine.midi.clear();
    for (int v = 0; v < kVoiceCount; ++v) {
        effect.setParameter(voiceParameter(v, kVoiceThreshold), 0.0f);
        effect.setParameter(voiceParameter(v, kVoiceMidiOnly), 0.0f);
        effect.setParameter(mixerParameter(v, kMixerMute), 0.0f);
    }
    effect.setParameter(kSoloChannel, 0.0f);
    effect.setParameter(kTempo, 1.0f);
    effect.setParameter(kClockRate, 0.0f);
    effect.setParameter(kClockMode, 1.0f);
    effect.setParameter(kPlayStop, 1.0f);
    for (int block = 0; block < 200; ++block)
        engine.process(256);
    EXPECT_FALSE(engine.midi.empty()) << "the network plays after the storm";
}

// One block's control changes as a host hands them over.
class ControllerEvents {
public:
    static constexpr int kMax = 130;

    void add(int controller, int value)
    {
        VstMidiEvent& e = midi[count];
        e = VstMidiEvent{};
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.midiData[0] = static_cast<char>(0xB0 | (count % 16));
        e.midiData[1] = static_cast<char>(controller);
        e.midiData[2] = static_cast<char>(value);
        ++count;
    }
    // Sends them through the dispatcher and starts an empty list.
    void send(AEffect* effect)
    {
        list.numEvents = count;
        for (int i = 0; i < count; ++i)
            list.events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        effect->dispatcher(effect, effProcessEvents, 0, 0, &list, 0.0f);
        count = 0;
    }

private:
    // VstEvents with room for all entries, as hosts allocate it.
    struct List {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[kMax];
    };
    static_assert(offsetof(List, events) == offsetof(VstEvents, events), "VstEvents layout");
    List list{};
    VstMidiEvent midi[kMax] = {};
    int count = 0;
};

// Values that no controller and no automation of the storm touches: they tell which restore a
// record came from.
std::vector<int32_t> untouchedParameters()
{
    std::vector<int32_t> untouched;
    for (int32_t p = kMixerBase; p < kParameterCount; ++p) {
        bool assigned = p == kFilterFrequency || p == kFxMute;
        for (int v = 0; v < kVoiceCount; ++v)
            assigned = assigned || p == mixerParameter(v, kMixerFxSend);
        if (!assigned)
            untouched.push_back(p);
    }
    return untouched;
}

// A record named after its restore, with values of its own at the untouched parameters.
OstinProgram markedRecord(OstinProgram record, const char* kind, int number)
{
    std::memset(record.name, 0, sizeof record.name);
    std::snprintf(record.name, sizeof record.name, "%s %d", kind, number);
    int n = 0;
    for (int32_t p : untouchedParameters())
        record.values[p] = static_cast<float>((number * 31 + n++ * 7) % 97) / 96.0f;
    return record;
}

// Counts records whose untouched values are not those of the restore their name tells.
class RestoreCheck {
public:
    RestoreCheck(const std::vector<OstinProgram>& presetChunks, const std::vector<OstinProgram>& bankChunk)
        : presets(presetChunks), bank(bankChunk) {}

    void check(const OstinProgram& record)
    {
        int number = 0;
        const OstinProgram* origin = nullptr;
        if (std::sscanf(record.name, "preset %d", &number) == 1 && number >= 0 && number < int(presets.size()))
            origin = &presets[static_cast<size_t>(number)];
        else if (std::sscanf(record.name, "bank %d", &number) == 1 && number >= 0 && number < int(bank.size()))
            origin = &bank[static_cast<size_t>(number)];
        if (origin == nullptr)
            return;
        ++checked;
        for (int32_t p : untouchedParameters())
            if (record.values[p] != origin->values[p]) {
                ++mixed;
                return;
            }
    }

    int checked = 0;
    int mixed = 0;

private:
    const std::vector<OstinProgram>& presets;
    const std::vector<OstinProgram>& bank;
};

OstinProgram chunkOf(AEffect* effect)
{
    void* data = nullptr;
    OstinProgram record{};
    if (effect->dispatcher(effect, effGetChunk, 1, 0, &data, 0.0f) == sizeof record)
        std::memcpy(&record, data, sizeof record);
    return record;
}

std::vector<OstinProgram> bankOf(AEffect* effect)
{
    void* data = nullptr;
    std::vector<OstinProgram> bank(Ostin::kPrograms);
    if (effect->dispatcher(effect, effGetChunk, 0, 0, &data, 0.0f) == intptr_t(sizeof(OstinProgram) * bank.size()))
        std::memcpy(bank.data(), data, sizeof(OstinProgram) * bank.size());
    return bank;
}

// The value the last phase sends on each controller.
int lastValueOf(int controller) { return (controller * 37 + 11) % 128; }

// Controllers on the audio thread; program changes, program and bank restores and chunk reads
// from a second thread; automation from a third. Afterwards the current record is the last
// restore with the controllers sent after it, and the engine holds the record's values.
TEST(EngineStressTest, ProgramsAndChunksFromAnotherThreadWhileControllersPlay)
{
    AssignedControllers assignments;
    EngineHarness engine(256);
    Ostin& effect = engine.effect();
    AEffect* entry = effect.getAeffect();

    // The 384 assignments are loaded: controller 3 drives voice 3's FX Send and the two globals.
    ControllerEvents events;
    events.add(3, 127);
    events.send(entry);
    engine.process(16);
    for (int32_t p : assignedParameters(3))
        ASSERT_EQ(entry->getParameter(entry, p), 1.0f) << p;

    std::vector<OstinProgram> presets;
    const OstinProgram start = chunkOf(entry);
    for (int k = 0; k < 4; ++k)
        presets.push_back(markedRecord(start, "preset", k));
    std::vector<OstinProgram> bank = bankOf(entry);
    for (int p = 0; p < Ostin::kPrograms; ++p)
        bank[static_cast<size_t>(p)] = markedRecord(bank[static_cast<size_t>(p)], "bank", p);
    RestoreCheck snapshots(presets, bank);

    std::atomic<bool> automationStop{false};
    std::atomic<bool> automationStopped{false};
    std::atomic<bool> restoredLast{false};
    std::atomic<int> badSamples{0};
    const OstinProgram last = markedRecord(start, "preset", 3);

    std::thread audio([&] {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> controller(0, 127);
        std::uniform_int_distribution<int> value(0, 127);
        for (int block = 0; !restoredLast.load(); ++block) {
            for (int i = 0; i < block % 24; ++i)
                events.add(controller(random), value(random));
            events.send(entry);
            engine.process(1 + block % 256);
            if (!std::isfinite(engine.output(0)[0]))
                badSamples.fetch_add(1);
        }
        // After the last restore: every controller once, four blocks of 32.
        for (int c = 0; c < 128; ++c) {
            events.add(c, lastValueOf(c));
            if (c % 32 == 31) {
                events.send(entry);
                engine.process(64);
            }
        }
        engine.process(64);
    });

    std::thread host([&] {
        std::mt19937 random(9);
        std::uniform_int_distribution<int> program(0, Ostin::kPrograms - 1);
        for (int i = 0; i < 600; ++i) {
            switch (i % 6) {
            case 0: entry->dispatcher(entry, effSetProgram, 0, program(random), nullptr, 0.0f); break;
            case 1:
            case 3: {
                OstinProgram record = presets[static_cast<size_t>(i % 4)];
                entry->dispatcher(entry, effSetChunk, 1, sizeof record, &record, 0.0f);
                break;
            }
            case 2: entry->dispatcher(entry, effSetChunk, 0, intptr_t(sizeof(OstinProgram) * bank.size()),
                                      bank.data(), 0.0f);
                break;
            case 4: snapshots.check(chunkOf(entry)); break;
            default:
                for (const OstinProgram& record : bankOf(entry))
                    snapshots.check(record);
                break;
            }
        }
        // The last restore comes after the automation's last change: one still on its way
        // would rightly land in either record.
        automationStop.store(true);
        while (!automationStopped.load())
            std::this_thread::yield();
        OstinProgram record = last;
        entry->dispatcher(entry, effSetChunk, 1, sizeof record, &record, 0.0f);
        restoredLast.store(true);
    });

    // Host automation of the voice blocks, which no controller drives.
    std::thread automation([&] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> index(0, kMixerBase - 1);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        while (!automationStop.load()) {
            entry->setParameter(entry, index(random), value(random));
            (void)entry->getParameter(entry, index(random));
        }
        automationStopped.store(true);
    });

    automation.join();
    host.join();
    audio.join();
    EXPECT_EQ(badSamples.load(), 0);
    EXPECT_GT(snapshots.checked, 100);
    EXPECT_EQ(snapshots.mixed, 0) << "a chunk read gave parts of two restores";

    OstinProgram expected = last;
    for (int c = 0; c < 128; ++c)
        if (isUsableController(c))
            for (int32_t p : assignedParameters(c))
                expected.values[p] = lastValueOf(c) / 127.0f;
    const OstinProgram record = chunkOf(entry);
    EXPECT_STREQ(record.name, expected.name);
    for (int32_t p = 0; p < kParameterCount; ++p) {
        EXPECT_EQ(record.values[p], expected.values[p]) << "parameter " << p;
        EXPECT_EQ(entry->getParameter(entry, p), record.values[p]) << "the engine differs from the record at " << p;
    }
    EXPECT_EQ(0, std::memcmp(record.connections, expected.connections, sizeof record.connections));
    const std::vector<OstinProgram> after = bankOf(entry);
    const int32_t current = static_cast<int32_t>(entry->dispatcher(entry, effGetProgram, 0, 0, nullptr, 0.0f));
    EXPECT_EQ(0, std::memcmp(&after[static_cast<size_t>(current)], &record, sizeof record));
}

// An audio thread that plays in bursts and falls silent for longer than the hand-over waits:
// changes are then made by the thread that asks for them while the audio thread may come back
// at any moment. Afterwards the engine still holds the current record's values.
TEST(EngineStressTest, ChangesWhileTheAudioThreadComesAndGoes)
{
    AssignedControllers assignments;
    EngineHarness engine(256);
    AEffect* entry = engine.effect().getAeffect();
    const std::vector<OstinProgram> bank = bankOf(entry);
    ControllerEvents events;
    std::atomic<bool> done{false};
    std::atomic<int> badSamples{0};

    std::thread audio([&] {
        std::mt19937 random(13);
        std::uniform_int_distribution<int> controller(0, 127);
        for (int burst = 0; burst < 24; ++burst) {
            for (int block = 0; block < 40; ++block) {
                for (int i = 0; i < 4; ++i)
                    events.add(controller(random), (burst * 40 + block + i) % 128);
                events.send(entry);
                engine.process(1 + (block * 37) % 256);
                if (!std::isfinite(engine.output(0)[0]))
                    badSamples.fetch_add(1);
            }
            // About as long as the hand-over waits, so that some blocks come back during a change.
            std::this_thread::sleep_for(std::chrono::microseconds(20000 + 150 * burst));
        }
        done.store(true);
    });

    std::thread host([&] {
        for (int i = 0; !done.load(); ++i) {
            if (i % 4 == 0) {
                OstinProgram record = bank[static_cast<size_t>(i % Ostin::kPrograms)];
                entry->dispatcher(entry, effSetChunk, 1, sizeof record, &record, 0.0f);
            } else if (i % 4 == 1) {
                std::vector<OstinProgram> whole = bank;
                entry->dispatcher(entry, effSetChunk, 0, intptr_t(sizeof(OstinProgram) * whole.size()), whole.data(),
                                  0.0f);
            } else if (i % 4 == 2) {
                entry->dispatcher(entry, effSetProgram, 0, i % Ostin::kPrograms, nullptr, 0.0f);
            } else {
                (void)chunkOf(entry);
            }
        }
    });

    audio.join();
    host.join();
    EXPECT_EQ(badSamples.load(), 0);
    // A block after the storm plays what was held back.
    engine.process(64);
    const OstinProgram record = chunkOf(entry);
    for (int32_t p = 0; p < kParameterCount; ++p)
        EXPECT_EQ(entry->getParameter(entry, p), record.values[p]) << "the engine differs from the record at " << p;
}

}  // namespace
