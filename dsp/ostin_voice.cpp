// The plug-in's percussion voice.
#include "dsp/ostin_voice.h"

#include "dsp/bmsp_numeric.h"

// Turns control values into the numbers the render path reads, and works out envelope runs ahead
// of the oscillators. The amount setters multiply by the modulator frequency at the call, so
// setFmFrequency goes first: changing it later leaves pitchDepth and fmDeviation as they were.
// Both timbre setters rebuild one shared cubic.
ostin_voice::ostin_voice() { modulator.setFrequency(carrier.getFrequency()); }

void ostin_voice::setSampleRate(float rate) {
    if (!bmsp::isValidSampleRate(rate)) return;
    pandor_voice_pitched::setSampleRate(rate);
    modulator.setSampleRate(rate);
}

void ostin_voice::trigger(float velocity) {
    ampEnvelope.trigger();
    pitchEnvelope.trigger();
    gain = velocityGain(velocity);
}

int ostin_voice::prepareAcross(float* amplitude, float* pitchHz, float* level, int samples) {
    // Runs into a remembered piece or from kept exact values, where the AVX2 ones are not taken.
    if (samples == bmsp_power_curve::kRun && prepareRunWith<bmsp_power_curve::Sse2Runs>(amplitude, pitchHz, level))
        return samples;
    // The amplitude envelope decides the length; the pitch envelope then advances by just that
    // many samples.
    const int sounding = ampEnvelope.processRun(amplitude, samples);
    // Where the pitch run stops short, single steps fill the rest from that index.
    for (int i = pitchEnvelope.processRun(pitchHz, sounding); i < sounding; ++i) pitchHz[i] = pitchEnvelope.process(0.0f);
    for (int i = 0; i < sounding; ++i) {
        pitchHz[i] = pitchHz[i] * pitchDepth;
        level[i] = gain;
    }
    return sounding;
}

void ostin_voice::setPitchAmount(float x) {
    if (bmsp::isFinite(x)) pitchDepth = modulator.getFrequency() * x;
}

void ostin_voice::setFmFrequency(float ratio) {
    if (bmsp::isFinite(ratio)) modulator.setFrequency(carrier.getFrequency() * ratio);
}

void ostin_voice::setFmAmount(float index) {
    if (bmsp::isFinite(index)) fmDeviation = modulator.getFrequency() * index;
}

void ostin_voice::setTimbreX(float x) {
    if (!bmsp::isFinite(x)) return;
    timbreX = x;
    updateShaper();
}

void ostin_voice::setTimbreY(float y) {
    if (!bmsp::isFinite(y)) return;
    timbreY = y;
    updateShaper();
}

void ostin_voice::updateShaper() {
    // With timbreX 0.5 and timbreY 0.25 the coefficients are -0.5, 0.25, 1 and 1; at s = 1 they
    // sum to 1.75.
    shaper[0] = -timbreX;
    shaper[1] = 1.0f - 3.0f * timbreY;
    shaper[2] = 2.0f * timbreX;
    shaper[3] = 4.0f * timbreY;
}

void ostin_voice::reset() {
    ampEnvelope.stop();
    pitchEnvelope.stop();
}
