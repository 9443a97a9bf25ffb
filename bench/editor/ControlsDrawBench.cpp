// Drawing the vector and font-drawn controls offscreen: one neuron, the seven neurons of the
// window redrawn by an idle pass after they all flashed, a knob, and the numeric read-outs.
#include <benchmark/benchmark.h>

#include "controls/CBMNeuron.h"
#include "controls/CBMK3Numerical.h"
#include "controls/CBMMIDINoteNumerical.h"
#include "controls/CBMVKnob.h"
#include "controls/CTypogridResource.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"

namespace {

// The neurons' places in the editor window, voice 0 to 6.
constexpr CRect kNeuronRects[7] = {
    {91, 166, 137, 212}, {91, 110, 137, 156}, {139, 138, 185, 184}, {139, 194, 185, 240},
    {91, 222, 137, 268}, {43, 194, 89, 240},  {43, 138, 89, 184},
};

// Times draw() and flush() alone: the control and its image are built once before the loop, and
// the neuron's state stays the same, so each iteration repeats the same drawing.
void OneNeuron(benchmark::State& state)
{
    // The size of each rect in kNeuronRects, for example 137 - 91 = 46 wide and 212 - 166 = 46
    // high.
    COffscreenContext image(46, 46);
    auto* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, 1, nullptr);
    neuron->thresholdLevel = 7;
    neuron->inputLevel = 4;
    neuron->selected = true;
    for (auto _ : state) {
        neuron->draw(&image);
        image.flush();
    }
    neuron->forget();
}
BENCHMARK(OneNeuron)->Unit(benchmark::kMicrosecond);

void IdleAfterSevenNeuronsFired(benchmark::State& state)
{
    CFrame* frame = new CFrame(CRect(0, 0, 451, 425), nullptr, nullptr);
    CBMNeuron* neurons[7];
    for (int v = 0; v < 7; ++v) {
        neurons[v] = new CBMNeuron(kNeuronRects[v], nullptr, 20 * v + 1, nullptr);
        neurons[v]->thresholdLevel = v + 1;
        frame->addView(neurons[v]);
    }
    // An idle pass before the timing starts, so that work left from building the frame is not
    // counted in the first iteration.
    frame->idle();
    for (auto _ : state) {
        // The marks have to be set again in each iteration, before idle(), or later passes would
        // find no newly changed neuron to redraw.
        for (CBMNeuron* n : neurons) {
            n->setFlashLevel(255);
            n->setDirty(true);
        }
        frame->idle();
    }
    // Only the frame is released: addView() handed the neurons over to it, so forgetting them here
    // as well would release them twice.
    frame->forget();
}
BENCHMARK(IdleAfterSevenNeuronsFired)->Unit(benchmark::kMicrosecond);

void OneKnob(benchmark::State& state)
{
    COffscreenContext image(46, 46);
    const CColor white{255, 255, 255, 255};
    const CColor accent{65, 122, 163, 255};
    auto* knob = new CBMVKnob(CRect(0, 0, 46, 46), nullptr, 1, white, accent, white, accent);
    knob->setValue(0.6f);
    for (auto _ : state) {
        knob->draw(&image);
        image.flush();
    }
    knob->forget();
}
BENCHMARK(OneKnob)->Unit(benchmark::kMicrosecond);

void TempoDisplay(benchmark::State& state)
{
    COffscreenContext image(80, 40);
    auto* font = new CTypogridResource(20000, 0);
    auto* tempo = new CBMK3Numerical(CRect(0, 0, 80, 38), nullptr, 179, font, 3);
    tempo->setMin(20.0f);
    tempo->setMax(240.0f);
    float value = 20.0f;
    for (auto _ : state) {
        // Steps before drawing, so the first value shown is 21; after 240 it wraps to 20. Whole
        // numbers are exact in a float, so the comparison meets 240 exactly, and no two successive
        // draws show the same value.
        value = value >= 240.0f ? 20.0f : value + 1.0f;
        tempo->setValue(value);
        tempo->draw(&image);
        image.flush();
    }
    tempo->forget();
    // The font goes after the control that draws with it.
    font->forget();
}
BENCHMARK(TempoDisplay)->Unit(benchmark::kMicrosecond);

void NoteDisplay(benchmark::State& state)
{
    COffscreenContext image(80, 40);
    auto* font = new CTypogridResource(20000, 0);
    auto* note = new CBMMIDINoteNumerical(CRect(0, 0, 80, 38), nullptr, 187, font);
    note->setMax(100.0f);
    float value = 0.0f;
    for (auto _ : state) {
        // Runs 1, 2, ... 100, then 0 again, so a full cycle draws 101 different values.
        value = value >= 100.0f ? 0.0f : value + 1.0f;
        note->setValue(value);
        note->draw(&image);
        image.flush();
    }
    note->forget();
    font->forget();
}
BENCHMARK(NoteDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
