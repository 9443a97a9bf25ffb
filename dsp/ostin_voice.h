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
        const float a = ampEnvelope.process(0.0f);
        const float p = pitchEnvelope.process(0.0f);
        return finish(a, pitchOffset(p), fmOffset(modulator.processFree(), a), fmInput, amInput);
    }

    static constexpr int kMaxPrepared = 16;
    // What up to kMaxPrepared renders work out before they need the modulation inputs (the
    // envelopes and the modulator; only the carrier waits for the buses): for sample i,
    // amplitude[i * stride] = a, pitchHz[i * stride] = p * pitchDepth and fmHz[i * stride] =
    // fmDeviation * m * a. Stops once the voice falls silent and returns how many samples it
    // prepared; finish() completes them in order.
    int prepare(float* amplitude, float* pitchHz, float* fmHz, int samples, int stride = 1) {
        float a[kMaxPrepared], p[kMaxPrepared] = {}, m[kMaxPrepared];
        const int sounding = ampEnvelope.processRun(a, samples < kMaxPrepared ? samples : kMaxPrepared);
        for (int i = pitchEnvelope.processRun(p, sounding); i < sounding; ++i) p[i] = pitchEnvelope.process(0.0f);
        modulator.processFree(m, sounding);
        for (int i = 0; i < sounding; ++i) {
            amplitude[i * stride] = a[i];
            pitchHz[i * stride] = pitchOffset(p[i]);
            fmHz[i * stride] = fmOffset(m[i], a[i]);
        }
        return sounding;
    }
    float finish(float amplitude, float pitchHz, float fmHz, float fmInput, float amInput) {
        return shapeOutput(carrier.process(carrierOffset(pitchHz, fmHz, fmInput)), amplitude, amInput, shaper, gain);
    }

    // The voice's formulas, written once for one voice (F = float) and for four voices in lanes
    // (F = bmsp_f4, ostin_voice_lanes): the same operations in the same order give the same bits.
    // The carrier's offset in Hz.
    template <class F>
    static F carrierOffset(F pitchHz, F fmHz, F fmInput) { return pitchHz + (fmHz + fmInput); }
    // (4s^3 - 3s) Y + (2s^2 - 1) X + s: T3 turns the full-scale sine into its third harmonic,
    // T2 into its second; evaluated as one cubic in s, then AM, velocity and amplitude.
    template <class F>
    static F shapeOutput(F s, F amplitude, F amInput, const F* cubic, F level) {
        const F y = ((cubic[3] * s + cubic[2]) * s + cubic[1]) * s + cubic[0];
        return (y * amInput + y) * level * amplitude;
    }
    // Silent at once: both envelopes stop.
    virtual void reset();

    float getFmDeviation() const { return fmDeviation; }
    float getTimbreX() const { return timbreX; }
    float getTimbreY() const { return timbreY; }
    const bmsp_oscillator_wavetable& getModulator() const { return modulator; }

private:
    friend class ostin_voice_lanes;

    // From the pitch envelope's level p, the modulator's m and the amplitude envelope's a.
    float pitchOffset(float p) const { return p * pitchDepth; }
    float fmOffset(float m, float a) const { return fmDeviation * m * a; }

    bmsp_oscillator_wavetable modulator;
    float fmDeviation = 0.0f;
    float timbreX = 0.0f;
    float timbreY = 0.0f;
    // Coefficients of s^0 .. s^3 of the timbre shaper.
    float shaper[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    void updateShaper();
};
