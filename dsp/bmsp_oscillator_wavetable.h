// Oscillator playing one stored cycle with linear interpolation and a per-sample offset in Hz.
#pragma once

#include <cmath>
#include <memory>

#include "dsp/bmsp_oscillator.h"

class bmsp_oscillator_wavetable final : public bmsp_oscillator {
public:
    static constexpr int kDefaultTableSize = 4096;
    static constexpr int kMaxTableSize = 1 << 20;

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
    float process(float fmHz) override { return read(increment + fmHz * hzToIncrement); }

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
    virtual float processScaled(float multiplier, float hz) { return read(increment * multiplier + hz * hzToIncrement); }
    virtual float processFree() { return read(increment); }
    // The step of processScaled, read without interpolation.
    virtual float processNearest(float multiplier, float hz) { return table[advance(increment * multiplier + hz * hzToIncrement)]; }

    float getPhase() const { return phase; }
    float getFraction() const { return fraction; }
    float getIncrement() const { return increment; }
    float getHzToIncrement() const { return hzToIncrement; }
    bool ownsTable() const { return tableOwner; }
    const float* getTable() const { return table; }

private:
    // Moves the phase by one step and returns the table index of the new position.
    int advance(float step) {
        float p = phase + step;
        // Inside the table the wrapped phase is p itself, which keeps the int conversions out
        // of the sample-to-sample dependency; wrapping happens out of line, once a cycle.
        if (!(p >= 0.0f && p < tableLength)) p = wrap(p);
        phase = p;
        const int whole = static_cast<int>(p);
        fraction = p - static_cast<float>(whole);
        return whole & mask;
    }
    // The position reduced into the table: (trunc(p) AND mask) + fraction.
    float wrap(float p) const;
    float read(float step) {
        const int i = advance(step);
        const float f = fraction;
        return (1.0f - f) * table[i] + f * table[(i + 1) & mask];
    }
    void updateIncrements();
    void takeFrom(bmsp_oscillator_wavetable& other);
    void useSharedSine();
    // A writable table of tableSize points owned by this oscillator, or null.
    float* writableTable();
    void adopt(std::unique_ptr<float[]> points);

    static constexpr float kPhaseLimit = 1073741824.0f;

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
    float phase = 0.0f;
    float increment = 0.0f;
    float hzToIncrement = 0.0f;
};
