// Oscillator playing one stored cycle with linear interpolation and a per-sample offset in Hz.
#pragma once

#include <cmath>
#include <memory>

#include "dsp/bmsp_lanes.h"
#include "dsp/bmsp_oscillator.h"

class bmsp_oscillator_wavetable final : public bmsp_oscillator {
public:
    static constexpr int kDefaultTableSize = 4096;
    static constexpr int kMaxTableSize = 1 << 20;
    static constexpr float kPhaseLimit = 1073741824.0f;

    // 440 Hz sine of 4096 points. Until the table is changed, all oscillators read one shared
    // copy of it (it is rebuilt privately before any write).
    bmsp_oscillator_wavetable();
    // Moving takes the table along; the source is left a fresh 4096-point sine.
    bmsp_oscillator_wavetable(bmsp_oscillator_wavetable&& other) noexcept;
    bmsp_oscillator_wavetable& operator=(bmsp_oscillator_wavetable&& other) noexcept;
    bmsp_oscillator_wavetable(const bmsp_oscillator_wavetable&) = delete;
    bmsp_oscillator_wavetable& operator=(const bmsp_oscillator_wavetable&) = delete;

    void setSampleRate(float rate) override;
    // One sample with a frequency offset in Hz.
    float process(float fmHz) override { return read(offsetStep(increment, fmHz, hzToIncrement)); }

    // Non-finite frequencies are refused; negative ones become 0. The phase is kept.
    virtual void setFrequency(float hz);
    virtual float getFrequency() const { return frequency; }
    virtual void setNoteNumber(int n) { setNote(static_cast<float>(n)); }
    // Note 69 is 440 Hz.
    virtual void setNote(float n);
    // Types 0, 4, 5, 6, 7, 8; any other type keeps the current table. Harmonics are limited to
    // half the table size; a failed allocation keeps the current table.
    virtual void buildTable(int type, float parameter, int harmonics);
    // Copies tableSize floats into a table of this oscillator's own (a shared or attached table
    // is never written); null is ignored.
    virtual void loadTable(const float* source);
    // The caller's array of tableSize floats, never released here; null is ignored.
    virtual void setTable(const float* pointer);
    // Powers of two up to 2^20 only. A new size gives a zeroed table of this oscillator's own
    // (even when a caller's table was attached: its size is unknown), to be built or loaded.
    virtual void setTableSize(int n);
    virtual int getTableSize() const { return tableSize; }
    // Additive table from amplitudes[0 .. count - 1]; null or count < 0 is ignored.
    virtual void buildFromHarmonics(int count, const float* amplitudes);
    // In table points; non-finite values are refused.
    virtual void setPhase(float p);
    virtual float processScaled(float multiplier, float hz) { return read(offsetStep(increment * multiplier, hz, hzToIncrement)); }
    virtual float processFree() { return read(increment); }
    // The step of processScaled, read without interpolation.
    virtual float processNearest(float multiplier, float hz) { return table[advance(offsetStep(increment * multiplier, hz, hzToIncrement))]; }

    // The step and the reads below are written once for all shapes: F = float, I = int for one
    // oscillator, F = bmsp_f4 or bmsp_f8 (I = bmsp_i4, bmsp_i8) for one oscillator in each of
    // four or eight lanes (same bits).
    template <class F>
    static F offsetStep(F increment, F hz, F hzToIncrement) { return increment + hz * hzToIncrement; }
    // The position reduced into the table: (trunc(p) AND mask) + fraction. NaN, infinite or
    // absurd phases restart the cycle (0) instead of overflowing the index.
    template <class F, class I>
    static F wrapPhase(F p, I mask) {
        const F sane = bmsp_select(bmsp_below(p, kPhaseLimit), p, bmsp_splat_like(p, 0.0f));
        const I whole = bmsp_truncate(sane);
        return bmsp_to_float(whole & mask) + (sane - bmsp_to_float(whole));
    }
    // The phase after a step: p inside [0, length), wrapPhase(p) outside. For a power-of-two
    // length (mask = length - 1) near the table that is one exact operation, w = trunc(p):
    // - [length, 2 length): w AND mask = w - length, so the sum's exact value is p - length,
    //   itself a float (Sterbenz): nothing is rounded either way;
    // - (-length - 1, -1]: w = -k, 1 <= k <= length, w AND mask = length - k, p + k is exact,
    //   so the sum is p + length rounded once, as p + length is;
    // - (-1, 0): w = 0 and +0 + p is p; -0 is inside, and stays -0.
    // The compares run beside the add and the subtract, which leaves two selects on the
    // sample-to-sample dependency in place of the two truncations. Rounding keeps order, so a
    // result in (-1, length) comes from p in (-length - 1, 2 length): any other lane (NaN,
    // infinite, huge; only absurd FM gets there) takes the general form.
    template <class F, class I>
    static F wrapStep(F p, F length, I mask) {
        F forward;
        const F near = nearStep(p, length, forward);
        if (__builtin_expect(bmsp_all(bmsp_between(near, -1.0f, length)), 1)) return near;
        return bmsp_select(bmsp_inside(p, length), p, wrapPhase(p, mask));
    }
    // wrapStep's exact step; `forward` is p with only the backward wrap done.
    template <class F>
    static F nearStep(F p, F length, F& forward) {
        forward = bmsp_select(bmsp_at_most(p, -1.0f), p + length, p);
        return bmsp_select(bmsp_at_least(p, length), p - length, forward);
    }
    // Moves phase by step and returns the table index of the new position.
    template <bool kOftenWraps = false, class F, class I>
    static I stepPhase(F& phase, F& fraction, F step, F length, I mask) {
        F p = phase + step;
        // Inside the table the phase is p itself: a branch keeps even the wrap out of the
        // sample-to-sample dependency, and it is taken once a cycle. Under strong FM some lane
        // of four or eight wraps on most samples, forwards or backwards: there the wrap is
        // always worked out, but the index and the fraction need not wait for the forward
        // one. For p in [length, 2 length) the wrapped phase p - length is exact, so its whole
        // part is trunc(p) - length (the same index under the mask) and its fraction is p's.
        if constexpr (kOftenWraps && sizeof(F) != sizeof(float)) {
            F forward;
            const F near = nearStep(p, length, forward);
            if (__builtin_expect(bmsp_all(bmsp_between(near, -1.0f, length)), 1)) {
                const I whole = bmsp_truncate(forward);
                fraction = forward - bmsp_to_float(whole);
                phase = near;
                return whole & mask;
            }
            p = bmsp_select(bmsp_inside(p, length), p, wrapPhase(p, mask));
        } else if (!bmsp_all(bmsp_inside(p, length))) {
            p = wrapStep(p, length, mask);
        }
        phase = p;
        const I whole = bmsp_truncate(p);
        fraction = p - bmsp_to_float(whole);
        return whole & mask;
    }
    // stepPhase, then linear interpolation between the point and the next in tables[lane].
    // Guarded tables hold a copy of their first point after the last, so that both points are
    // read from one place.
    template <bool kOftenWraps = false, class F, class I, class Tables>
    static F stepRead(F& phase, F& fraction, F step, F length, I mask, const Tables& tables, bool guarded) {
        const I i = stepPhase<kOftenWraps>(phase, fraction, step, length, mask);
        const F f = fraction;
        F here, next;
        if (guarded) {
            bmsp_gather_pairs(tables, i, here, next);
        } else {
            here = bmsp_gather(tables, i);
            next = bmsp_gather(tables, (i + 1) & mask);
        }
        return (bmsp_splat_like(f, 1.0f) - f) * here + f * next;
    }

    float getPhase() const { return phase; }
    float getFraction() const { return fraction; }
    float getIncrement() const { return increment; }
    float getHzToIncrement() const { return hzToIncrement; }
    bool ownsTable() const { return tableOwner; }
    bool hasGuardPoint() const { return guarded; }
    const float* getTable() const { return table; }

private:
    friend class ostin_voice_lanes;

    // Moves the phase by one step and returns the table index of the new position.
    int advance(float step) { return stepPhase(phase, fraction, step, tableLength, mask); }
    float read(float step) { return stepRead(phase, fraction, step, tableLength, mask, &table, false); }
    void updateIncrements();
    void takeFrom(bmsp_oscillator_wavetable& other);
    void useSharedSine();
    // A writable table of tableSize points owned by this oscillator, or null.
    float* writableTable();
    void adopt(std::unique_ptr<float[]> points);

    // Kept away from phase: a store merged with the phase's would put the int conversions back
    // into the sample-to-sample dependency.
    float fraction = 0.0f;
    float frequency = 440.0f;
    int tableSize = kDefaultTableSize;
    int mask = kDefaultTableSize - 1;
    float tableLength = static_cast<float>(kDefaultTableSize);
    const float* table = nullptr;
    std::unique_ptr<float[]> ownedTable;
    bool tableOwner = true;
    // The shared and owned tables hold tableSize + 1 points, the last a copy of the first.
    bool guarded = true;
    float phase = 0.0f;
    float increment = 0.0f;
    float hzToIncrement = 0.0f;
};
