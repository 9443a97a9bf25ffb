// Kit recipes in musical units and their conversion into rows of the factory bank.
#pragma once

#include "core/FactoryBank.h"

// Normalized values from the units the parameter table shows; each mirrors one range
// and curve of the table, so a recipe reads as the editor would display it.
namespace FactoryUnits {

constexpr float linear(double x, double min, double max) { return static_cast<float>((x - min) / (max - min)); }

// Natural logarithm for constant data (the library's is not constexpr): range
// reduction by powers of two, then the atanh series, which converges fast on [1, 2].
constexpr double ln(double x)
{
    constexpr double ln2 = 0.69314718055994530942;
    int octaves = 0;
    for (; x > 2.0; x /= 2.0)
        ++octaves;
    for (; x < 1.0; x *= 2.0)
        --octaves;
    const double y = (x - 1.0) / (x + 1.0);
    double term = y, sum = 0.0;
    for (int k = 1; k < 60; k += 2, term *= y * y)
        sum += term / k;
    return 2.0 * sum + octaves * ln2;
}

constexpr float note(double n) { return linear(n, 0, 100); }
constexpr float threshold(int k) { return linear(k, 0, 6); }
constexpr float attackMs(double ms) { return linear(ms, 0.001, 25); }
constexpr float decayMs(double ms) { return linear(ms, 10, 2000); }
constexpr float curve(double c) { return linear(c, -1, 1); }
constexpr float fmRatio(double r) { return linear(r, 1, 4); }
constexpr float fmIndex(double i) { return linear(i, 0, 10); }
constexpr float pan(double p) { return linear(p, -1, 1); }
constexpr float decibels(double dB) { return linear(dB, -60, 0); }
constexpr float feedbackDb(double dB) { return linear(dB, -60, -0.5); }
constexpr float filterHz(double hz) { return static_cast<float>(ln(hz / 10) / ln(10000.0 / 10)); }
constexpr float widthOct(double w) { return linear(w, 1, 7); }
constexpr float tempoBpm(double bpm) { return linear(bpm, 20, 240); }
constexpr float delayMs(double ms) { return linear(ms, 0, 1999); }
// A tempo-synced time reads floor(15 n): the middle of step i is safe from rounding.
constexpr float syncStep(int i) { return static_cast<float>((i + 0.5) / 15.0); }
constexpr float switchOn(bool on) { return on ? 1.0f : 0.0f; }
constexpr float noSolo() { return 0.0f; }
// Clock Rate is a step of 1, 2 or 4 32nd notes, stored as plain 0, 1, 2 of 0..2.
constexpr float clockRate(int thirtySeconds) { return thirtySeconds >= 4 ? 1.0f : thirtySeconds >= 2 ? 0.5f : 0.0f; }

} // namespace FactoryUnits

// Note values of a tempo-synced delay, in the order of the sync table.
enum class NoteValue {
    n1_32, n1_16T, n1_16, n1_8T, n1_16D, n1_8, n1_4T, n1_8D, n1_4, n1_2T, n1_4D, n1_2, n1_1T, n1_2D, n1_1
};

// One voice of a kit and its neuron, in the units of the parameter table. The modifiers
// return changed copies, so a voice reads as a sound description: kick(19, 450).fm(2, 1).
struct KitVoice {
    double pitch = 48;            // note number; 57 is 440 Hz
    int firesEvery = 1;           // pulses per firing: the neuron's threshold + 1
    double attack = 0.3, attackCurve = 0, decay = 300, decayCurve = -0.4;  // amplitude, ms
    double sweepAttack = 0.001, sweepAttackCurve = 0, sweepDecay = 50, sweepDecayCurve = -0.6;
    double sweepAmount = 0;       // pitch sweep depth as a fraction of the modulator frequency
    double ratio = 1, index = 0;  // FM modulator ratio 1..4 and index 0..10
    double timbreX = 0, timbreY = 0;
    double fmSend = 0, fmReceive = 0, amSend = 0, amReceive = 0;

    constexpr KitVoice note(double n) const { KitVoice v = *this; v.pitch = n; return v; }
    constexpr KitVoice every(int pulses) const { KitVoice v = *this; v.firesEvery = pulses; return v; }
    constexpr KitVoice amp(double attackMs, double decayMs) const
    {
        KitVoice v = *this;
        v.attack = attackMs;
        v.decay = decayMs;
        return v;
    }
    constexpr KitVoice ampCurves(double attackShape, double decayShape) const
    {
        KitVoice v = *this;
        v.attackCurve = attackShape;
        v.decayCurve = decayShape;
        return v;
    }
    constexpr KitVoice sweep(double amount, double decayMs, double shape = -0.6) const
    {
        KitVoice v = *this;
        v.sweepAmount = amount;
        v.sweepDecay = decayMs;
        v.sweepDecayCurve = shape;
        return v;
    }
    // A pitch envelope that rises before it falls: a swell into the note.
    constexpr KitVoice sweepRise(double attackMs, double shape) const
    {
        KitVoice v = *this;
        v.sweepAttack = attackMs;
        v.sweepAttackCurve = shape;
        return v;
    }
    constexpr KitVoice fm(double modRatio, double modIndex) const
    {
        KitVoice v = *this;
        v.ratio = modRatio;
        v.index = modIndex;
        return v;
    }
    constexpr KitVoice timbre(double x, double y) const
    {
        KitVoice v = *this;
        v.timbreX = x;
        v.timbreY = y;
        return v;
    }
    constexpr KitVoice fmBus(double send, double receive) const
    {
        KitVoice v = *this;
        v.fmSend = send;
        v.fmReceive = receive;
        return v;
    }
    constexpr KitVoice amBus(double send, double receive) const
    {
        KitVoice v = *this;
        v.amSend = send;
        v.amReceive = receive;
        return v;
    }
};

// One mixer channel.
struct KitChannel {
    double levelDb = -6;
    double pan = 0;      // -1 left .. 1 right
    double fxSend = 0;
    bool mute = false;
};

constexpr KitChannel mix(double levelDb, double pan = 0, double fxSend = 0) { return {levelDb, pan, fxSend, false}; }
// A voice that only clocks the network: its neuron fires, its sound stays out of the mix.
constexpr KitChannel silentClock() { return {-6, 0, 0, true}; }

// A delay time, free in milliseconds or tempo-synced.
struct KitDelayTime {
    bool synced = true;
    double ms = 0;
    NoteValue value = NoteValue::n1_8D;
};

constexpr KitDelayTime delayFree(double ms) { return {false, ms, NoteValue::n1_4}; }
constexpr KitDelayTime delaySync(NoteValue v) { return {true, 0, v}; }

// The global block; the clock always follows the host's transport in factory programs.
struct KitGlobals {
    double masterDb = -5;
    KitDelayTime left = delaySync(NoteValue::n1_8D), right = delaySync(NoteValue::n1_4);
    double feedbackDb = -16;
    double filterHz = 1000, filterWidth = 3;
    double fxLevelDb = -8;
    double tempo = 120;           // used only when the clock runs on its own
    int stepThirtySeconds = 2;    // clock step: 1, 2 or 4 32nd notes

    constexpr KitGlobals master(double dB) const { KitGlobals g = *this; g.masterDb = dB; return g; }
    constexpr KitGlobals delay(KitDelayTime l, KitDelayTime r, double fbDb) const
    {
        KitGlobals g = *this;
        g.left = l;
        g.right = r;
        g.feedbackDb = fbDb;
        return g;
    }
    constexpr KitGlobals band(double hz, double width) const
    {
        KitGlobals g = *this;
        g.filterHz = hz;
        g.filterWidth = width;
        return g;
    }
    constexpr KitGlobals fxLevel(double dB) const { KitGlobals g = *this; g.fxLevelDb = dB; return g; }
    constexpr KitGlobals step(int thirtySeconds) const { KitGlobals g = *this; g.stepThirtySeconds = thirtySeconds; return g; }
};

// A whole kit: seven voices, their mixer channels, the globals and the network.
// `network` lists connections as "a>b,c d>e": neuron a pulses b and c, d pulses e.
// `counts` start the neurons part-way to firing, which shifts their phase.
struct KitRecipe {
    const char* title;
    KitVoice voices[7];
    KitChannel channels[7];
    KitGlobals globals;
    const char* network;
    uint8_t counts[7];
};

namespace FactoryRows {

constexpr void setName(FactoryProgram& p, int number, const char* title)
{
    p.name[0] = static_cast<char>('0' + number / 10);
    p.name[1] = static_cast<char>('0' + number % 10);
    const char separator[] = " - ";
    int at = 2;
    for (int i = 0; separator[i] != 0; ++i)
        p.name[at++] = separator[i];
    for (int i = 0; title[i] != 0 && at < FactoryProgram::kNameSize - 1; ++i)
        p.name[at++] = title[i];
    while (at < FactoryProgram::kNameSize)
        p.name[at++] = 0;
}

constexpr void setVoice(FactoryProgram& p, int v, const KitVoice& k)
{
    using namespace FactoryUnits;
    float* x = p.values + 20 * v;
    x[0] = note(k.pitch);
    x[1] = threshold(k.firesEvery - 1);
    x[2] = attackMs(k.attack);
    x[3] = curve(k.attackCurve);
    x[4] = decayMs(k.decay);
    x[5] = curve(k.decayCurve);
    x[6] = attackMs(k.sweepAttack);
    x[7] = curve(k.sweepAttackCurve);
    x[8] = decayMs(k.sweepDecay);
    x[9] = curve(k.sweepDecayCurve);
    x[10] = static_cast<float>(k.sweepAmount);
    x[11] = fmRatio(k.ratio);
    x[12] = fmIndex(k.index);
    x[13] = static_cast<float>(k.timbreX);
    x[14] = static_cast<float>(k.timbreY);
    x[15] = 0; // MIDI Only: factory voices always sound
    x[16] = static_cast<float>(k.fmSend);
    x[17] = static_cast<float>(k.fmReceive);
    x[18] = static_cast<float>(k.amSend);
    x[19] = static_cast<float>(k.amReceive);
}

constexpr void setChannel(FactoryProgram& p, int v, const KitChannel& c)
{
    using namespace FactoryUnits;
    float* x = p.values + 140 + 4 * v;
    x[0] = static_cast<float>(c.fxSend);
    x[1] = pan(c.pan);
    x[2] = decibels(c.levelDb);
    x[3] = switchOn(c.mute);
}

constexpr float delayValue(const KitDelayTime& t)
{
    return t.synced ? FactoryUnits::syncStep(static_cast<int>(t.value)) : FactoryUnits::delayMs(t.ms);
}

constexpr void setGlobals(FactoryProgram& p, const KitGlobals& g)
{
    using namespace FactoryUnits;
    float* x = p.values + 168;
    x[0] = decibels(g.masterDb);
    x[1] = noSolo();
    x[2] = delayValue(g.left);
    x[3] = delayValue(g.right);
    x[4] = switchOn(g.left.synced);
    x[5] = switchOn(g.right.synced);
    x[6] = feedbackDb(g.feedbackDb);
    x[7] = filterHz(g.filterHz);
    x[8] = widthOct(g.filterWidth);
    x[9] = decibels(g.fxLevelDb);
    x[10] = 0;  // FX Mute off
    x[11] = tempoBpm(g.tempo);
    x[12] = 0;  // Clock Mode 0: the host's transport
    x[13] = 0;  // Play/Stop, used only by the internal clock
    x[14] = clockRate(g.stepThirtySeconds);
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '6'; }

// "0>1,2 1>3": each source, '>', then its targets separated by commas.
constexpr void setNetwork(FactoryProgram& p, const char* network)
{
    int source = -1;
    bool targets = false;
    for (const char* c = network; *c != 0; ++c) {
        if (*c == ' ') {
            source = -1;
            targets = false;
        } else if (*c == '>') {
            targets = true;
        } else if (isDigit(*c)) {
            if (!targets)
                source = *c - '0';
            else if (source >= 0)
                p.connections[7 * source + (*c - '0')] = 1;
        }
    }
}

constexpr FactoryProgram build(int number, const KitRecipe& kit)
{
    FactoryProgram p{};
    setName(p, number, kit.title);
    for (int v = 0; v < 7; ++v) {
        setVoice(p, v, kit.voices[v]);
        setChannel(p, v, kit.channels[v]);
        p.counts[v] = v == 0 ? 0 : kit.counts[v];  // the clock's own neuron always starts empty
    }
    setGlobals(p, kit.globals);
    setNetwork(p, kit.network);
    return p;
}

} // namespace FactoryRows
