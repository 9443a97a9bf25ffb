// What the engine tells an open editor; the editor implements it, the engine may have none.
#pragma once

// Calls come from the thread that caused them (the audio thread for clock ticks and MIDI
// notes); an implementation only stores values and marks views dirty.
class OstinEditorLink {
public:
    virtual ~OstinEditorLink() = default;

    // A parameter changed; value is the manager's editor value of it.
    virtual void parameterChanged(int index, float editorValue) = 0;
    // Neuron display: pulses received since the last firing, plus one.
    virtual void showNeuronInput(int neuron, int inputLevel) = 0;
    // Neuron display: the threshold, 0 to 6.
    virtual void showNeuronThreshold(int neuron, int threshold) = 0;
    // A neuron fired or a MIDI note played its voice.
    virtual void flashNeuron(int neuron) = 0;
    // Outline on or off of the control being learned.
    virtual void highlightParameter(int index, bool on) = 0;
    // A new program is live: show voice 0 again.
    virtual void programChanged() = 0;
};
