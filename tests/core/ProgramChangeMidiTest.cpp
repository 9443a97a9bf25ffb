// MIDI that reaches the engine while another thread makes a program change alone: the audio
// thread is turned away without waiting, renders silence, and plays the held messages next.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/OstinEditorLink.h"
#include "tests/core/AssignedControllers.h"
#include "tests/core/EngineHarness.h"

using namespace ostin;

namespace {

constexpr int kController = 5;  // voice 5's FX Send, Filter Frequency, FX Mute

// Stands in for the audio thread's calls that come while the change is being made: the editor
// hears of the new program inside the change.
class CallsDuringChange : public OstinEditorLink {
public:
    explicit CallsDuringChange(EngineHarness& harness) : engine(harness) {}
    void parameterChanged(int, float) override {}
    void showNeuronInput(int, int) override {}
    void showNeuronThreshold(int, int) override {}
    void flashNeuron(int) override {}
    void highlightParameter(int, bool) override {}
    void programChanged() override
    {
        if (!armed)
            return;
        armed = false;
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof e;
        e.midiData[0] = static_cast<char>(0xB0);
        e.midiData[1] = kController;
        e.midiData[2] = 127;
        VstEvents list{};
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<VstEvent*>(&e);
        engine.effect().processEvents(&list);
        engine.process(32);
        silent = true;
        for (int channel = 0; channel < EngineHarness::kOutputs; ++channel)
            for (int j = 0; j < 32; ++j)
                silent = silent && engine.output(channel)[j] == 0.0f;
    }

    bool armed = false;
    bool silent = false;

private:
    EngineHarness& engine;
};

std::vector<OstinProgram> bankOf(Ostin& effect)
{
    void* data = nullptr;
    std::vector<OstinProgram> bank(Ostin::kPrograms);
    if (effect.getChunk(&data, false) == static_cast<int32_t>(sizeof(OstinProgram) * bank.size()))
        std::memcpy(bank.data(), data, sizeof(OstinProgram) * bank.size());
    return bank;
}

TEST(ProgramChangeMidiTest, ControllerDuringAChangeMadeAloneAppliesOnceToTheNewProgram)
{
    AssignedControllers assignments;
    EngineHarness engine(256);
    Ostin& effect = engine.effect();
    CallsDuringChange calls(engine);
    effect.setEditorLink(&calls);
    engine.process(64);
    const std::vector<OstinProgram> before = bankOf(effect);

    calls.armed = true;
    effect.setProgram(3);
    EXPECT_TRUE(calls.silent) << "the block during the change is silence";
    for (int32_t p : assignedParameters(kController))
        EXPECT_EQ(effect.getParameter(p), before[3].values[p]) << "not yet applied, parameter " << p;

    engine.process(16);
    const std::vector<OstinProgram> after = bankOf(effect);
    for (int32_t p : assignedParameters(kController)) {
        EXPECT_EQ(effect.getParameter(p), 1.0f) << p;
        EXPECT_EQ(after[3].values[p], 1.0f) << "in the new program, parameter " << p;
        EXPECT_EQ(after[EngineHarness::kInitProgram].values[p], before[EngineHarness::kInitProgram].values[p])
            << "not in the one left, parameter " << p;
    }
    effect.setEditorLink(nullptr);
}

}  // namespace
