// The plug-in's percussion voice: carrier with pitch sweep, FM modulator, Chebyshev timbre, AM input.
#pragma once

#include "dsp/pandor_voice_pitched.h"

class ostin_voice final : public pandor_voice_pitched {
public:
    // 440 Hz carrier and modulator, both envelopes idle: silent until triggered.
    ostin_voice();

    // As the pitched voice, then the modulator.
    void setSampleRate(float rate) override;
    // Both envelopes restart; the oscillators keep their phases.
    void trigger(float velocity) override;
    float nextSample() override { return render(0.0f, 0.0f); }
    // pitchDepth = modulator frequency * x, with the modulator frequency of this moment.
    void setPitchAmount(float x) override;

    // Modulator frequency = carrier frequency * ratio, with the carrier frequency of this moment.
    virtual void setFmFrequency(float ratio);
    // fmDeviation = modulator frequency * index, with the modulator frequency of this moment.
    virtual void setFmAmount(float index);
    // Weights of the second and third Chebyshev polynomials; non-finite values are refused.
    virtual void setTimbreX(float x);
    virtual void setTimbreY(float y);
    // One output sample: fmInput in Hz is added to the carrier, the output is scaled by 1 + amInput.
    virtual float render(float fmInput, float amInput) {
        if (ampEnvelope.isDone()) return 0.0f;
        const float amplitude = ampEnvelope.process(0.0f);
        float pitchHz = pitchEnvelope.process(0.0f), fmHz = 0.0f;
        modulate(amplitude, pitchHz, fmHz);
        return finish(amplitude, pitchHz, fmHz, fmInput, amInput);
    }
    // What up to `samples` renders work out before they need the modulation inputs (the
    // envelopes and the modulator; only the carrier waits for the buses): a, p * pitchDepth and
    // fmDeviation * m * a per sample. Stops once the voice falls silent and returns how many
    // samples it prepared; finish() completes them in order.
    int prepare(float* amplitude, float* pitchHz, float* fmHz, int samples) {
        const int sounding = ampEnvelope.processRun(amplitude, samples);
        for (int i = pitchEnvelope.processRun(pitchHz, sounding); i < sounding; ++i)
            pitchHz[i] = pitchEnvelope.process(0.0f);
        for (int i = 0; i < sounding; ++i) modulate(amplitude[i], pitchHz[i], fmHz[i]);
        return sounding;
    }
    float finish(float amplitude, float pitchHz, float fmHz, float fmInput, float amInput) {
        const float s = carrier.process(pitchHz + (fmHz + fmInput));
        // (4s^3 - 3s) Y + (2s^2 - 1) X + s: T3 turns the full-scale sine into its third
        // harmonic, T2 into its second; evaluated as one cubic in s.
        const float y = ((shaper[3] * s + shaper[2]) * s + shaper[1]) * s + shaper[0];
        return (y * amInput + y) * gain * amplitude;
    }
    // Silent at once: both envelopes stop.
    virtual void reset();

    float getFmDeviation() const { return fmDeviation; }
    float getTimbreX() const { return timbreX; }
    float getTimbreY() const { return timbreY; }
    const bmsp_oscillator_wavetable& getModulator() const { return modulator; }

private:
    // The pitch envelope's level p becomes p * pitchDepth; fmHz = fmDeviation * m * a.
    void modulate(float amplitude, float& pitchHz, float& fmHz) {
        const float m = modulator.processFree();
        pitchHz = pitchHz * pitchDepth;
        fmHz = fmDeviation * m * amplitude;
    }

    bmsp_oscillator_wavetable modulator;
    float fmDeviation = 0.0f;
    float timbreX = 0.0f;
    float timbreY = 0.0f;
    // Coefficients of s^0 .. s^3 of the timbre shaper.
    float shaper[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    void updateShaper();
};
