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
        return finish(a, p * pitchDepth, gain, fmInput, amInput);
    }

    // The envelopes of up to `samples` renders, worked out ahead (they do not depend on the
    // modulation inputs): for sample i, amplitude[i] = a, pitchHz[i] = p * pitchDepth and
    // level[i] = the velocity gain (a trigger between runs changes it). Stops once the voice
    // falls silent and returns how many samples it prepared; finish() completes them in order.
    int prepare(float* amplitude, float* pitchHz, float* level, int samples) {
        // The usual run, a sub-block inside one piece of both envelopes, is written inline.
        if (samples == bmsp_power_curve::kRun && ampEnvelope.hasRunInPiece() && pitchEnvelope.hasRunInPiece()) {
            ampEnvelope.runInPiece(amplitude);
            pitchEnvelope.runInPiece(pitchHz, pitchDepth);
            // Read once: for all the compiler knows, the stores could change it.
            const float velocity = gain;
            for (int i = 0; i < bmsp_power_curve::kRun; ++i) level[i] = velocity;
            return bmsp_power_curve::kRun;
        }
        return prepareAcross(amplitude, pitchHz, level, samples);
    }
    // prepare()'s run of a sub-block where both envelopes offer one that needs no planning
    // (bmsp_power_curve::runAt), written four values at a time in AVX2: the same bits. Any other
    // run is left to prepare(): false, and nothing changes. Only where the processor has AVX2
    // (builds without it always refuse).
    bool prepareRunWide(float* amplitude, float* pitchHz, float* level, int samples);
    // The oscillators, the shaper and the output of one prepared sample.
    float finish(float amplitude, float pitchHz, float level, float fmInput, float amInput) {
        const float m = modulator.processFree();
        const float s = carrier.process(carrierOffset(pitchHz, fmDeviation, m, amplitude, fmInput));
        return shapeOutput(s, amplitude, amInput, shaper, level);
    }

    // The voice's formulas, written once for one voice (F = float) and for four or eight voices
    // in lanes (F = bmsp_f4 or bmsp_f8, ostin_voice_lane_steps): the same operations in the same
    // order give the same bits.
    // The carrier's offset in Hz: the pitch sweep, the modulator's deviation (which follows the
    // amplitude envelope) and the external input.
    template <class F>
    static F carrierOffset(F pitchHz, F deviation, F m, F amplitude, F fmInput) {
        return pitchHz + (deviation * m * amplitude + fmInput);
    }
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

    // A run of 16 as prepareRunWide() takes it, written by Runs (bmsp_power_curve::runWith).
    template <class Runs>
    bool prepareRunWith(float* amplitude, float* pitchHz, float* level) {
        using Run = bmsp_power_curve::Run;
        const Run amp = ampEnvelope.runKind(), pitch = pitchEnvelope.runKind();
        if (amp == Run::none || pitch == Run::none) return false;
        ampEnvelope.runWith<Runs>(amp, amplitude);
        pitchEnvelope.runWith<Runs>(pitch, pitchHz, pitchDepth);
        const float velocity = gain;
        for (int i = 0; i < bmsp_power_curve::kRun; ++i) level[i] = velocity;
        return true;
    }

    // prepare() for any other run.
    int prepareAcross(float* amplitude, float* pitchHz, float* level, int samples);

    bmsp_oscillator_wavetable modulator;
    float fmDeviation = 0.0f;
    float timbreX = 0.0f;
    float timbreY = 0.0f;
    // Coefficients of s^0 .. s^3 of the timbre shaper.
    float shaper[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    void updateShaper();
};
