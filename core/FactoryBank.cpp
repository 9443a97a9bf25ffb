// The factory bank: 41 designed kits and the two Init programs, built at compile time.
#include "core/FactoryBank.h"

#include "core/FactoryRecipe.h"

namespace {

// Rhythm in a nutshell: the clock pulses neuron 0 on every step (a 16th note unless a
// kit says otherwise); a neuron fires on every n-th pulse it receives (`every(n)`) and
// pulses its targets; a start count c makes its first firing come c pulses early.

// ---- Voice archetypes -------------------------------------------------------------

// A sine kick: the FM ratio only sets how far the pitch sweep reaches (index 0).
constexpr KitVoice kick(double note, double decayMs)
{
    return KitVoice{}.note(note).amp(1.2, decayMs).ampCurves(0, 0.15).fm(4, 0).sweep(0.7, 45, -0.7).timbre(0.06, 0);
}

// Body plus a bright inharmonic FM burst that dies with the amplitude; feeding itself
// through the FM bus adds the noise of the wires.
constexpr KitVoice snare(double note, double decayMs)
{
    return KitVoice{}.note(note).amp(0.6, decayMs).ampCurves(0, -0.5).fm(3.73, 6).sweep(0.08, 30).fmBus(0.25, 0.5);
}

// Far-off modulator ratios and a deep index alias into a dense, noise-like metal.
constexpr KitVoice hat(double note, double decayMs)
{
    return KitVoice{}.note(note).amp(0.1, decayMs).ampCurves(0, -0.6).fm(3.41, 9).timbre(0, 0.4);
}

constexpr KitVoice tom(double note, double decayMs)
{
    return KitVoice{}.note(note).amp(1.5, decayMs).ampCurves(0, -0.2).fm(2, 0.3).sweep(0.35, 150, -0.5);
}

constexpr KitVoice bell(double note, double decayMs, double ratio = 3.5, double index = 2.5)
{
    return KitVoice{}.note(note).amp(1.1, decayMs).ampCurves(0, -0.3).fm(ratio, index);
}

constexpr KitVoice rim(double note)
{
    return KitVoice{}.note(note).amp(0.05, 40).ampCurves(0, -0.4).fm(2.4, 1.5).timbre(0.2, 0);
}

constexpr KitVoice cowbell(double note)
{
    return KitVoice{}.note(note).amp(0.2, 180).ampCurves(0, -0.5).fm(1.48, 1.4).timbre(0.25, 0.2);
}

constexpr KitVoice zap(double note, double sweepMs)
{
    return KitVoice{}.note(note).amp(0.2, 220).ampCurves(0, -0.3).fm(4, 0).sweep(1.0, sweepMs, -0.8);
}

// A short burst of feedback FM through the bus: the instrument's noise source.
constexpr KitVoice clap(double note)
{
    return KitVoice{}.note(note).amp(0.5, 120).ampCurves(0, -0.7).fm(3.93, 10).timbre(0.3, 0.3).fmBus(0.1, 0.4);
}

constexpr KitVoice shaker(double note)
{
    return hat(note, 70).amp(6, 70).ampCurves(0.4, -0.5);
}

constexpr KitVoice marimba(double note)
{
    return KitVoice{}.note(note).amp(0.8, 450).ampCurves(0, -0.5).fm(4, 1.2).timbre(0.1, 0);
}

constexpr KitVoice conga(double note)
{
    return KitVoice{}.note(note).amp(0.8, 220).ampCurves(0, -0.3).fm(1, 0.6).sweep(0.25, 30, -0.5);
}

// ---- The kits ------------------------------------------------------------------------

using NV = NoteValue;

// 8th-note clock hat; kick on the beats, snare and clap on 2 and 4, open hat on the offbeats.
constexpr KitRecipe fourOnTheFloor{
    "Four On The Floor",
    {hat(90, 45).every(2), kick(19, 420).every(2), hat(88, 260).every(2), snare(40, 200).every(2),
     clap(52).every(1), rim(74).every(3), conga(38).every(2)},
    {mix(-14, 0.2), mix(-4), mix(-16, -0.3, 0.2), mix(-9, 0, 0.2), mix(-13, 0.1, 0.3), mix(-17, 0.5, 0.3),
     mix(-12, -0.5)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -14).band(1800, 3),
    "0>1,2,5 1>3 3>4 5>6",
    {0, 0, 1, 1, 0, 1, 0}};

// Ghost 16ths, a dotted kick line against a backbeat that rides an 8th-note pulse.
constexpr KitRecipe breakbeat{
    "Breakbeat Kit",
    {hat(92, 30).every(1), kick(21, 320).every(3), snare(42, 180).every(4), hat(86, 220).every(4),
     conga(45).every(5), shaker(95).every(2), tom(31, 260).every(3)},
    {mix(-20, 0.3), mix(-5), mix(-8, 0, 0.15), mix(-16, -0.4), mix(-14, 0.5), mix(-18, -0.2), mix(-12, 0.4, 0.2)},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -18).band(2500, 2),
    "0>1,5 5>2,3 1>6 2>4",
    {0, 0, 2, 3, 1, 0, 1}};

// Clicks in threes and fives over a short sub, mostly silence.
constexpr KitRecipe minimalTicks{
    "Minimal Ticks",
    {rim(96).amp(0.05, 15).every(1), kick(17, 260).every(4), rim(79).every(3), rim(86).fm(3.1, 2).every(5),
     bell(72, 120, 2.76, 1).every(2), hat(93, 20).every(7), conga(50).every(3)},
    {silentClock(), mix(-6), mix(-14, -0.6, 0.3), mix(-16, 0.6, 0.3), mix(-18, 0.3, 0.5), mix(-20, -0.2),
     mix(-16, 0.2)},
    KitGlobals{}.master(-2).delay(delaySync(NV::n1_8D), delaySync(NV::n1_4D), -10).band(3000, 2.5).fxLevel(-6),
    "0>1,2,3,5 2>4 3>6",
    {0, 0, 1, 2, 0, 3, 0}};

// Long booming kick, snappy snare, 16th hats and a cowbell ping.
constexpr KitRecipe electroBoom{
    "Electro Boom",
    {hat(91, 35).every(1), kick(17, 1100).sweep(0.9, 60, -0.7).every(3), snare(45, 160).every(2),
     cowbell(70).every(3), rim(80).every(4), clap(55).every(2), tom(36, 300).every(5)},
    {mix(-18, 0.25), mix(-5), mix(-9, 0, 0.1), mix(-17, -0.4, 0.2), silentClock(), mix(-14, -0.1, 0.2),
     mix(-12, 0.4)},
    KitGlobals{}.delay(delaySync(NV::n1_8), delaySync(NV::n1_8D), -16).band(1500, 3),
    "0>1,4,6 4>2 2>5 1>3",
    {0, 0, 1, 1, 0, 0, 2}};

// Metal on metal: ring-modulated anvils, a stamping kick and a hissing press.
constexpr KitRecipe industrialClank{
    "Industrial Clank",
    {bell(62, 90, 3.97, 6).every(2), kick(19, 380).timbre(0.4, 0.2).every(2), bell(55, 300, 1.41, 4).amBus(0, 0.8).every(3),
     clap(64).every(4), bell(80, 140, 2.33, 7).amBus(0.3, 0).every(5), hat(84, 400).fmBus(0.05, 0.3).every(2),
     tom(26, 500).timbre(0.3, 0.3).every(3)},
    {mix(-16, -0.3, 0.2), mix(-5), mix(-12, 0.4, 0.3), mix(-12, 0, 0.2), mix(-16, -0.6, 0.4), mix(-20, 0.6),
     mix(-10, 0, 0.2)},
    KitGlobals{}.delay(delayFree(133), delayFree(201), -9).band(900, 2).fxLevel(-5),
    "0>1,2,4 1>3,6 2>5",
    {0, 0, 0, 1, 2, 1, 0}};

// Slow struck bells in fifths with a long echo; a soft mallet keeps time.
constexpr KitRecipe templeBells{
    "Temple Bells",
    {marimba(69).amp(0.5, 90).every(2), bell(52, 1800, 3.5, 2).every(4), bell(59, 1600, 3.5, 2.2).every(6),
     bell(64, 1400, 2.0, 1.5).every(5), bell(71, 900, 4.0, 3).every(3), kick(21, 700).sweep(0.2, 80).every(2),
     bell(47, 2000, 1.4, 3.5).every(7)},
    {mix(-22, 0, 0.2), mix(-11, -0.5, 0.5), mix(-12, 0.5, 0.5), mix(-13, -0.2, 0.4), mix(-16, 0.3, 0.6),
     mix(-12, 0, 0.1), mix(-12, 0, 0.4)},
    KitGlobals{}.master(-3).delay(delaySync(NV::n1_4D), delaySync(NV::n1_2), -8).band(1200, 4).fxLevel(-7),
    "0>1,2,3 1>5 3>4 2>6",
    {0, 1, 3, 2, 0, 1, 4}};

// Toms walking in threes over a four-to-the-bar thump.
constexpr KitRecipe threeFourToms{
    "Three Four Toms",
    {hat(94, 25).every(2), kick(19, 350).every(2), tom(38, 300).every(3), tom(33, 350).every(2),
     tom(28, 420).every(2), rim(75).every(3), hat(89, 180).every(5)},
    {mix(-20, 0.3), mix(-5), mix(-10, -0.5), mix(-10, 0.1), mix(-10, 0.5), mix(-17, -0.3, 0.3), mix(-19, 0.6)},
    KitGlobals{}.delay(delaySync(NV::n1_8T), delaySync(NV::n1_4T), -15).band(1500, 3),
    "0>1,2,5 2>3 3>4 5>6",
    {0, 0, 1, 1, 1, 2, 0}};

// A seven-step kick figure drifting against the bar; the snare anchors every 8th 8th note.
constexpr KitRecipe sevenEight{
    "Seven Eight Groove",
    {hat(90, 40).every(1), kick(20, 300).every(7), hat(86, 250).every(4), snare(41, 200).every(4),
     conga(43).every(2), conga(50).every(3), clap(58).every(2)},
    {mix(-19, -0.2), mix(-4), mix(-18, 0.4), mix(-8, 0, 0.2), mix(-13, -0.5), mix(-14, 0.5), mix(-15, 0, 0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8D), -15).band(2000, 3),
    "0>1,2,5 2>3 1>4 3>6",
    {0, 6, 2, 1, 0, 1, 1}};

// Five-step toms and a low floor tom every seven.
constexpr KitRecipe fiveStepToms{
    "Five Step Toms",
    {shaker(96).every(2), kick(18, 450).every(4), tom(41, 260).every(5), tom(35, 320).every(2), tom(29, 400).every(7),
     rim(81).every(3), bell(76, 200, 2.76, 1.2).every(4)},
    {mix(-22, 0.2), mix(-5), mix(-10, -0.6, 0.2), mix(-10, 0.6, 0.2), mix(-9, 0, 0.2), mix(-18, -0.2),
     mix(-18, 0.3, 0.4)},
    KitGlobals{}.delay(delaySync(NV::n1_8), delaySync(NV::n1_8D), -14).band(1200, 3),
    "0>1,2,4,5 2>3 5>6",
    {0, 0, 2, 1, 3, 1, 0}};

// Tuned glassy mallets in a pentatonic figure.
constexpr KitRecipe glassMarimba{
    "Glass Marimba",
    {marimba(72).amp(0.2, 200).every(2), marimba(60).every(3), marimba(64).every(4), marimba(67).every(5),
     marimba(69).fm(3.5, 2).every(7), marimba(55).every(2), kick(22, 300).sweep(0.3, 40).every(2)},
    {mix(-17, 0.2, 0.3), mix(-10, -0.5, 0.3), mix(-11, 0.4, 0.3), mix(-12, -0.2, 0.3), mix(-13, 0.6, 0.4),
     mix(-11, 0, 0.2), mix(-10)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -12).band(2000, 3).fxLevel(-7),
    "0>1,2,3,4 1>5 5>6",
    {0, 1, 0, 2, 3, 0, 1}};

// Snares made of feedback-FM noise, from tight to washy.
constexpr KitRecipe noiseSnares{
    "Noise Snares",
    {hat(95, 25).fmBus(0.02, 0.4).every(2), kick(20, 300).every(2), snare(43, 220).fmBus(0.15, 0.5).every(2),
     clap(60).every(3), snare(50, 120).fmBus(0.1, 0.6).every(4), hat(88, 500).fmBus(0.05, 0.5).every(7),
     tom(30, 300).every(5)},
    {mix(-20, 0.3), mix(-5), mix(-8, -0.1, 0.2), mix(-13, 0.3, 0.3), mix(-14, -0.4, 0.3), mix(-21, 0.5),
     mix(-13, -0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_16), delaySync(NV::n1_16D), -20).band(3000, 2),
    "0>1,3,5 1>2 3>4 4>6",
    {0, 0, 1, 1, 2, 3, 0}};

// A deep sub and off-beat rims thrown into a long, dark echo.
constexpr KitRecipe dubSubDelay{
    "Dub Sub Delay",
    {rim(90).amp(0.05, 10).every(2), kick(15, 900).sweep(0.5, 70).every(4), rim(70).every(4),
     snare(45, 260).every(2), hat(86, 60).every(2), bell(65, 300, 1.5, 1).every(6), tom(24, 700).every(3)},
    {silentClock(), mix(-4), mix(-12, -0.3, 0.8), mix(-9, 0.2, 0.7), mix(-20, 0.5), mix(-16, -0.5, 0.8),
     mix(-11, 0, 0.2)},
    KitGlobals{}.delay(delaySync(NV::n1_4D), delaySync(NV::n1_2), -5).band(700, 2.5).fxLevel(-4),
    "0>1,2,4 1>3 2>5 3>6",
    {0, 0, 2, 1, 1, 2, 2}};

// Hats of different colours cycling in 3, 4, 5 and 7.
constexpr KitRecipe polyrhythmHats{
    "Polyrhythm Hats",
    {hat(93, 25).every(1), kick(19, 300).every(4), hat(90, 60).every(3), hat(86, 110).fm(2.93, 8).every(5),
     hat(96, 40).fm(1.73, 10).every(7), hat(82, 350).every(6), snare(44, 180).every(2)},
    {mix(-22, 0), mix(-5), mix(-15, -0.6), mix(-15, 0.6), mix(-17, -0.2), mix(-19, 0.3, 0.2), mix(-9, 0, 0.2)},
    KitGlobals{}.delay(delaySync(NV::n1_16T), delaySync(NV::n1_8T), -18).band(4000, 2),
    "0>1,2,3,4,5 1>6",
    {0, 0, 1, 2, 3, 0, 1}};

// Two cowbells answering each other over a disco pulse.
constexpr KitRecipe cowbellFever{
    "Cowbell Fever",
    {hat(91, 30).every(2), kick(19, 380).every(2), cowbell(70).every(3), cowbell(65).every(5),
     snare(42, 180).every(2), hat(87, 240).every(2), conga(47).every(3)},
    {mix(-18, 0.2), mix(-5), mix(-11, -0.4, 0.2), mix(-12, 0.4, 0.2), mix(-9, 0, 0.2), mix(-17, -0.2),
     mix(-13, 0.5)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -15).band(2500, 2.5),
    "0>1,2,3,5 1>4 2>6",
    {0, 0, 0, 1, 1, 1, 2}};

// Gongs and metallophones: long, beating, slowly interlocking.
constexpr KitRecipe gamelan{
    "Gamelan Gongs",
    {bell(74, 300, 1.0, 0.8).timbre(0.2, 0).every(1), bell(62, 900, 1.0, 1).every(2), bell(65, 800, 1.0, 1).every(3),
     bell(69, 700, 1.0, 1.2).every(5), bell(38, 2000, 1.41, 2.5).every(4), bell(50, 1500, 2.0, 1.5).every(2),
     bell(57, 600, 3.01, 2).every(2)},
    {mix(-20, 0.3, 0.2), mix(-12, -0.4, 0.3), mix(-13, 0.4, 0.3), mix(-14, 0, 0.3), mix(-9, 0, 0.3),
     mix(-13, -0.2, 0.2), mix(-16, 0.5, 0.4)},
    KitGlobals{}.delay(delaySync(NV::n1_4), delaySync(NV::n1_4D), -11).band(1000, 4).fxLevel(-8).step(4),
    "0>1,2,3 1>4,5 3>6",
    {0, 0, 1, 2, 0, 1, 1}};

// Falling sine zaps at different speeds.
constexpr KitRecipe laserZaps{
    "Laser Zaps",
    {zap(84, 30).amp(0.1, 40).every(2), kick(18, 350).every(2), zap(70, 120).every(3), zap(60, 220).every(5),
     zap(76, 60).every(4), zap(48, 400).amp(1, 500).every(7), hat(92, 35).every(1)},
    {mix(-19, -0.5), mix(-5), mix(-13, 0.5, 0.3), mix(-13, -0.4, 0.3), mix(-15, 0.3, 0.3), mix(-13, 0, 0.3),
     mix(-22, 0.6)},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -12).band(2000, 3),
    "0>1,2,3,4 1>5 0>6",
    {0, 0, 1, 2, 1, 3, 0}};

// A 32nd-note clock for rolls and fast hats, rolling bass and breaks.
constexpr KitRecipe jungleRolls{
    "Jungle Rolls",
    {rim(94).every(1), kick(21, 280).every(5), snare(44, 170).every(2), hat(92, 30).every(2),
     snare(50, 70).every(7), tom(24, 900).sweep(0.2, 300).every(2), rim(78).every(4)},
    {silentClock(), mix(-5), mix(-8, 0, 0.15), mix(-19, 0.3), mix(-17, 0.2), mix(-9), silentClock()},
    KitGlobals{}.delay(delaySync(NV::n1_16), delaySync(NV::n1_16D), -18).band(3000, 2).step(1),
    "0>3,4 3>1,6 6>2 1>5",
    {0, 0, 1, 0, 0, 1, 0}};

// 8th-note steps, slow toms and a deep drum in a ceremonial walk.
constexpr KitRecipe slowRitual{
    "Slow Ritual",
    {rim(72).amp(0.05, 30).every(2), kick(14, 1200).sweep(0.4, 120).every(4), tom(29, 800).every(3),
     tom(35, 600).every(5), bell(45, 1500, 1.41, 2).every(2), shaker(90).every(1), tom(24, 1000).every(2)},
    {mix(-18, 0.4, 0.3), mix(-4), mix(-9, -0.5, 0.3), mix(-10, 0.5, 0.3), mix(-14, 0, 0.5), mix(-24, -0.3),
     mix(-9)},
    KitGlobals{}.delay(delaySync(NV::n1_4D), delaySync(NV::n1_2), -10).band(800, 3).fxLevel(-6).step(4),
    "0>1,2,3,5 2>4 1>6",
    {0, 0, 1, 3, 1, 0, 1}};

// Escapements and springs: ticks, tocks and a wind-up whirr.
constexpr KitRecipe clockwork{
    "Clockwork",
    {rim(88).amp(0.05, 12).every(2), rim(77).amp(0.05, 18).every(2), bell(93, 60, 3.9, 2).every(4),
     kick(24, 200).every(4), zap(80, 15).amp(0.1, 25).every(3), hat(96, 15).every(1), bell(81, 250, 2.0, 0.5).every(2)},
    {mix(-14, -0.5), mix(-14, 0.5), mix(-16, 0, 0.3), mix(-7), mix(-17, 0.3), mix(-24, 0), mix(-16, -0.2, 0.5)},
    KitGlobals{}.master(-1).delay(delaySync(NV::n1_16T), delaySync(NV::n1_8T), -14).band(3500, 2),
    "0>1,3,5 1>2 3>4 2>6",
    {0, 1, 2, 0, 1, 0, 1}};

// Plucked tongues: a kalimba riff over a soft kick.
constexpr KitRecipe fmKalimba{
    "FM Kalimba",
    {marimba(76).fm(1, 0.5).amp(0.1, 150).every(2), marimba(64).fm(3, 1.5).every(3), marimba(67).fm(3, 1.5).every(5),
     marimba(71).fm(3, 1.5).every(4), marimba(59).fm(3, 1).every(7), kick(21, 320).sweep(0.4, 40).every(2),
     rim(84).every(3)},
    {mix(-17, 0.3, 0.3), mix(-10, -0.4, 0.3), mix(-11, 0.4, 0.3), mix(-12, 0, 0.3), mix(-11, -0.2, 0.3), mix(-8),
     mix(-18, 0.6)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4D), -13).band(2200, 3).fxLevel(-7),
    "0>1,2,3,4 3>5 1>6",
    {0, 2, 1, 3, 0, 1, 0}};

// Rimshots bouncing through a short ping-pong echo.
constexpr KitRecipe rimshotEchoes{
    "Rimshot Echoes",
    {hat(92, 25).every(2), kick(20, 330).every(2), rim(78).every(3), rim(70).fm(1.6, 2).every(5), snare(46, 150).every(2),
     rim(85).every(7), conga(41).every(3)},
    {mix(-20, 0), mix(-5), mix(-11, -0.7, 0.7), mix(-12, 0.7, 0.7), mix(-10, 0, 0.2), mix(-15, 0.2, 0.8),
     mix(-13, -0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_8), delaySync(NV::n1_8D), -8).band(2500, 2).fxLevel(-4),
    "0>1,2,3,5 1>4 2>6",
    {0, 0, 1, 2, 1, 3, 0}};

// A kick driven into its own harmonics: square-ish and hard.
constexpr KitRecipe distortedKick{
    "Distorted Kick",
    {hat(90, 40).every(2), kick(21, 420).timbre(0.7, 0.6).sweep(0.9, 50).every(2), clap(57).every(2),
     hat(86, 300).every(2), snare(47, 120).timbre(0.4, 0.3).every(3), tom(33, 250).timbre(0.5, 0.2).every(5),
     rim(80).every(3)},
    {mix(-19, 0.2), mix(-8), mix(-11, 0, 0.2), mix(-18, -0.3), mix(-15, 0.3), mix(-14, -0.4), mix(-19, 0.5)},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -16).band(1500, 2),
    "0>1,3,4,6 1>2 4>5",
    {0, 0, 1, 1, 1, 2, 1}};

// A bell line of the standard pattern kind over shakers and low drums.
constexpr KitRecipe afroBell{
    "Afro Bell Line",
    {shaker(93).every(1), bell(79, 120, 1.48, 1.5).every(3), bell(74, 160, 1.48, 1.5).every(5), conga(45).every(4),
     conga(52).every(3), kick(20, 380).every(6), tom(30, 400).every(2)},
    {mix(-22, 0.3), mix(-11, -0.3, 0.2), mix(-12, 0.3, 0.2), mix(-10, -0.5), mix(-11, 0.5), mix(-6), mix(-11)},
    KitGlobals{}.delay(delaySync(NV::n1_8T), delaySync(NV::n1_4T), -16).band(1800, 3),
    "0>1,2,3,4,5 5>6",
    {0, 0, 1, 2, 1, 2, 1}};

// Big low surdos call and answer; a whistle-bright bell and busy tamborims.
constexpr KitRecipe sambaSurdos{
    "Samba Surdos",
    {rim(89).amp(0.05, 25).every(1), tom(22, 700).sweep(0.15, 100).every(2), tom(26, 600).sweep(0.15, 100).every(2),
     conga(58).every(3), shaker(94).every(2), bell(81, 90, 1.5, 1).every(5), rim(70).every(4)},
    {mix(-21, 0.4), mix(-6, -0.3), mix(-7, 0.3), mix(-13, 0.5), mix(-18, -0.4), mix(-15, 0, 0.2), silentClock()},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -18).band(2000, 3),
    "0>3,4,5,6 6>1,2",
    {0, 0, 1, 1, 0, 2, 0}};

// Everything feeding everything through both buses: growls, squeals, stutter.
constexpr KitRecipe brokenMachine{
    "Broken Machine",
    {hat(88, 30).fmBus(0.05, 0.3).every(2), kick(18, 400).fmBus(0.1, 0.05).every(3),
     bell(58, 250, 2.9, 5).fmBus(0.1, 0.4).amBus(0, 0.7).every(2), snare(47, 200).fmBus(0.15, 0.5).every(5),
     zap(73, 80).fmBus(0.05, 0.6).every(3), tom(31, 350).amBus(0.5, 0).every(2), bell(85, 90, 3.7, 8).amBus(0, 0.9).every(4)},
    {mix(-20, -0.2), mix(-6), mix(-14, 0.4, 0.3), mix(-11, -0.3, 0.2), mix(-16, 0.5, 0.3), mix(-12, 0),
     mix(-18, -0.6, 0.4)},
    KitGlobals{}.delay(delayFree(91), delayFree(157), -9).band(1300, 2).fxLevel(-6),
    "0>1,2,4 1>3 2>5 4>6",
    {0, 0, 1, 2, 1, 0, 3}};

// Round kick, soft clap, swung-sounding shakers and chord-like bell stabs.
constexpr KitRecipe deepHouse{
    "Deep House",
    {shaker(94).every(1), kick(20, 480).sweep(0.55, 50).every(4), hat(88, 200).every(4), clap(55).amp(2, 180).every(2),
     bell(62, 350, 1.0, 1.5).timbre(0.2, 0).every(3), bell(66, 350, 1.0, 1.5).timbre(0.2, 0).every(1), conga(40).every(5)},
    {mix(-23, 0.3), mix(-4), mix(-17, -0.3), mix(-11, 0, 0.4), mix(-15, -0.4, 0.5), mix(-16, 0.4, 0.5),
     mix(-13, 0.5)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4D), -12).band(1200, 3).fxLevel(-7),
    "0>1,2,6 1>3 3>4 4>5",
    {0, 0, 2, 1, 0, 0, 2}};

// 32nd-note hat rolls over a long sliding sub and a sparse snare.
constexpr KitRecipe trapHats{
    "Trap Hats",
    {rim(95).every(1), hat(95, 22).every(2), kick(16, 1300).sweep(0.3, 300, -0.3).every(6),
     snare(44, 200).every(4), clap(60).every(1), hat(90, 25).every(3), rim(82).every(4)},
    {silentClock(), mix(-19, 0.3), mix(-4), mix(-8, 0, 0.1), mix(-13, 0, 0.2), mix(-22, -0.4), silentClock()},
    KitGlobals{}.delay(delaySync(NV::n1_16T), delaySync(NV::n1_8T), -18).band(3000, 2).step(1),
    "0>1,5 1>2,6 6>3 3>4",
    {0, 0, 0, 2, 0, 0, 0}};

// Toms and a kick in a lopsided long-short figure.
constexpr KitRecipe shuffleToms{
    "Shuffle Toms",
    {hat(91, 30).every(3), kick(20, 350).every(2), tom(40, 260).every(2), tom(34, 320).every(3), tom(27, 420).every(5),
     rim(76).every(2), hat(87, 200).every(4)},
    {mix(-18, 0.3), mix(-5), mix(-10, -0.5), mix(-10, 0.2), mix(-9, 0.6), mix(-18, -0.2, 0.3), mix(-19, 0)},
    KitGlobals{}.delay(delaySync(NV::n1_8T), delaySync(NV::n1_4T), -15).band(1500, 3),
    "0>1,2,5 2>3 3>4 5>6",
    {0, 1, 1, 0, 2, 1, 0}};

// A low sender ring-modulates the metals: clangs with a pulse inside.
constexpr KitRecipe ringModHits{
    "Ring Mod Hits",
    {tom(36, 250).amBus(0.6, 0).every(2), kick(19, 400).amBus(0.3, 0).every(2), bell(67, 300, 1.41, 3).amBus(0, 1).every(3),
     bell(74, 200, 2.41, 2).amBus(0, 1).every(5), hat(90, 80).amBus(0, 0.8).every(1), snare(48, 200).amBus(0, 0.6).every(4),
     bell(60, 700, 3.0, 1.5).amBus(0, 1).every(7)},
    {mix(-14, 0), mix(-5), mix(-12, -0.4, 0.3), mix(-13, 0.4, 0.3), mix(-20, 0.2), mix(-10, 0, 0.2), mix(-14, -0.2, 0.4)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -13).band(1500, 3),
    "0>1,2,3,4 1>5 2>6",
    {0, 0, 1, 2, 0, 1, 2}};

// Steel pans: bright tuned FM with a short shimmer.
constexpr KitRecipe steelPans{
    "Steel Pans",
    {bell(72, 300, 2.0, 1.8).every(2), bell(64, 500, 2.0, 1.6).every(3), bell(67, 450, 2.0, 1.6).every(5),
     bell(60, 600, 2.0, 1.4).every(4), bell(69, 400, 2.0, 1.7).every(7), kick(21, 300).sweep(0.4, 40).every(2),
     shaker(92).every(1)},
    {mix(-16, 0.1, 0.3), mix(-12, -0.5, 0.3), mix(-13, 0.5, 0.3), mix(-12, -0.1, 0.3), mix(-14, 0.3, 0.4),
     mix(-9), mix(-24, 0)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -13).band(2500, 3).fxLevel(-8),
    "0>1,2,3,4 3>5 0>6",
    {0, 1, 2, 0, 3, 0, 0}};

// Two clicks and a sub; nearly nothing, and exactly on time.
constexpr KitRecipe tickTock{
    "Tick Tock Minimal",
    {rim(94).amp(0.05, 10).every(4), rim(82).amp(0.05, 14).every(2), kick(18, 240).every(2), hat(93, 35).every(3),
     bell(88, 40, 1.0, 0).every(7), conga(55).every(5), snare(52, 80).every(4)},
    {mix(-14, 0.5), mix(-15, -0.5), mix(-6), mix(-20, 0.2), mix(-19, -0.2, 0.5), mix(-17, 0.3), mix(-16, 0, 0.3)},
    KitGlobals{}.master(-2).delay(delaySync(NV::n1_8D), delaySync(NV::n1_4D), -12).band(3000, 2).fxLevel(-6).step(1),
    "0>1,3 1>2,5 2>6 3>4",
    {0, 1, 1, 0, 2, 1, 1}};

// Huge, long toms rolling downhill on 8th-note steps.
constexpr KitRecipe thunderToms{
    "Thunder Toms",
    {tom(45, 500).every(1), tom(38, 700).every(2), tom(31, 900).every(2), tom(24, 1200).every(2),
     kick(15, 1500).sweep(0.6, 90).every(4), clap(50).amp(1, 300).every(2), bell(41, 2000, 1.41, 3).every(7)},
    {mix(-11, -0.6, 0.2), mix(-10, -0.2, 0.2), mix(-9, 0.2, 0.2), mix(-8, 0.6, 0.2), mix(-5), mix(-15, 0, 0.4),
     mix(-18, 0, 0.5)},
    KitGlobals{}.delay(delaySync(NV::n1_4), delaySync(NV::n1_4D), -11).band(600, 3).fxLevel(-7).step(4),
    "0>1,4,6 1>2 2>3 4>5",
    {0, 1, 0, 1, 1, 1, 3}};

// Tiny crystalline pings whose echoes make the melody.
constexpr KitRecipe crystalDelay{
    "Crystal Delay",
    {bell(91, 80, 3.5, 1).every(3), bell(84, 150, 3.5, 1.2).every(5), bell(88, 120, 1.41, 1).every(7),
     bell(79, 200, 2.0, 0.8).every(4), kick(21, 300).sweep(0.3, 40).every(2), hat(96, 25).every(2),
     bell(72, 400, 3.0, 0.7).every(2)},
    {mix(-16, -0.5, 0.9), mix(-16, 0.5, 0.9), mix(-18, 0, 0.9), mix(-17, -0.2, 0.8), mix(-8), mix(-24, 0.3),
     mix(-17, 0.2, 0.8)},
    KitGlobals{}.master(-2).delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -6).band(3500, 3).fxLevel(-4),
    "0>1,2,3,5 3>4 1>6",
    {0, 1, 2, 0, 1, 0, 1}};

// Pure sines dropping in pitch, tuned like drops of water.
constexpr KitRecipe sineDrops{
    "Sine Drops",
    {zap(79, 40).amp(0.3, 80).timbre(0, 0).every(2), zap(72, 70).amp(0.3, 120).every(3), zap(67, 90).amp(0.3, 140).every(5),
     zap(84, 30).amp(0.3, 60).every(4), kick(19, 500).every(4), zap(60, 160).amp(1, 250).every(7), hat(95, 20).every(1)},
    {mix(-14, -0.4, 0.4), mix(-14, 0.4, 0.4), mix(-14, 0, 0.4), mix(-16, 0.6, 0.4), mix(-6), mix(-14, -0.2, 0.5),
     mix(-24, 0)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4D), -11).band(2500, 3).fxLevel(-7),
    "0>1,2,3,4,5 0>6",
    {0, 1, 0, 2, 0, 3, 0}};

// Sevens against fours: two lines that only meet every seven beats.
constexpr KitRecipe sevenAgainstFour{
    "Seven Against Four",
    {hat(93, 25).every(1), kick(19, 380).every(4), conga(48).every(7), conga(42).every(7), snare(44, 180).every(2),
     cowbell(72).every(7), hat(87, 200).every(4)},
    {mix(-22, 0.2), mix(-5), mix(-11, -0.5), mix(-11, 0.5), mix(-8, 0, 0.2), mix(-15, 0.2, 0.3), mix(-18, -0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_8), delaySync(NV::n1_8D), -16).band(2000, 3),
    "0>1,2,3,5,6 1>4",
    {0, 0, 0, 3, 1, 5, 2}};

// Woody, hollow knocks at several pitches.
constexpr KitRecipe woodBlocks{
    "Wood Blocks",
    {rim(86).amp(0.05, 30).every(2), rim(79).amp(0.05, 45).every(3), rim(74).amp(0.05, 55).every(5),
     conga(57).amp(0.1, 90).every(4), kick(22, 260).every(4), rim(67).fm(1.0, 2).amp(0.05, 60).every(7),
     shaker(92).every(1)},
    {mix(-13, 0.4), mix(-13, -0.4, 0.2), mix(-13, 0.1, 0.2), mix(-12, -0.6), mix(-7), mix(-13, 0.6, 0.3),
     mix(-24, 0)},
    KitGlobals{}.master(-3).delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -17).band(2500, 2.5),
    "0>1,2,3,4,5,6",
    {0, 1, 2, 2, 0, 3, 0}};

// Rolling bass kicks, metallic ticks and a dark rumble through the echo.
constexpr KitRecipe darkTechno{
    "Dark Techno",
    {hat(89, 40).fm(2.71, 9).every(2), kick(17, 500).timbre(0.2, 0).every(2), tom(26, 300).sweep(0.2, 80).every(2),
     hat(84, 120).every(4), clap(51).amp(1, 160).every(2), bell(53, 500, 3.7, 6).every(3), rim(71).every(3)},
    {mix(-18, 0.3), mix(-4, 0, 0.15), mix(-12, 0, 0.3), mix(-18, -0.4), mix(-12, 0, 0.3), mix(-17, 0.5, 0.6),
     mix(-19, -0.5, 0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -8).band(400, 2.5).fxLevel(-6),
    "0>1,2,3,6 1>4 4>5",
    {0, 0, 1, 0, 1, 2, 1}};

// Distant pings, a heartbeat and long tails: space between the notes.
constexpr KitRecipe sparseAmbient{
    "Sparse Ambient",
    {rim(90).amp(0.05, 20).every(4), bell(64, 1900, 1.41, 1.5).every(5), bell(71, 1500, 3.5, 1).every(3),
     kick(16, 800).sweep(0.3, 100).every(3), bell(76, 1200, 2.0, 0.8).every(2), hat(86, 600).amp(20, 600).every(7),
     bell(52, 2000, 1.0, 2).every(2)},
    {mix(-22, 0, 0.5), mix(-13, -0.5, 0.7), mix(-15, 0.5, 0.7), mix(-8, 0, 0.1), mix(-16, 0.2, 0.8),
     mix(-24, -0.3, 0.5), mix(-14, 0, 0.4)},
    KitGlobals{}.master(-3).delay(delaySync(NV::n1_4D), delaySync(NV::n1_2D), -5).band(1500, 4).fxLevel(-5).step(4),
    "0>1,2,3,5 1>4 3>6",
    {0, 2, 3, 0, 1, 4, 1}};

// Tight kick and snare interplay with a clavinet-like bell riff.
constexpr KitRecipe machineFunk{
    "Machine Funk",
    {hat(92, 28).every(1), kick(20, 300).every(3), snare(43, 170).every(2), bell(67, 140, 1.0, 3).timbre(0.3, 0.2).every(5),
     hat(87, 220).every(2), conga(46).every(2), rim(80).every(4)},
    {mix(-19, 0.3), mix(-5), mix(-8, 0, 0.2), mix(-14, -0.4, 0.2), mix(-18, 0.4), mix(-14, -0.2), mix(-21, 0.5, 0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_16D), delaySync(NV::n1_8), -16).band(2500, 2),
    "0>1,3,6 6>2,4 1>5",
    {0, 0, 1, 2, 1, 1, 0}};

// A dense knot of connections: every voice hears several others.
constexpr KitRecipe knottedNetwork{
    "Knotted Network",
    {hat(91, 30).every(2), kick(19, 350).every(3), snare(45, 170).every(3), tom(33, 300).every(2), bell(70, 200, 2.41, 2).every(4),
     conga(50).every(3), cowbell(75).every(5)},
    {mix(-19, 0.2), mix(-5), mix(-9, 0, 0.2), mix(-11, -0.4), mix(-15, 0.4, 0.3), mix(-13, -0.5), mix(-16, 0.5, 0.2)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -14).band(2000, 3),
    "0>1,2,3 1>2,4 2>5 3>4,5 4>6 5>6",
    {0, 1, 2, 0, 1, 2, 3}};

// The cascade: neuron 0 drives almost everyone, two short chains add accents; the snare
// hears both the clock and the kick, three pulses a beat, and fires on every sixth.
constexpr KitRecipe neuronCascade{
    "Neuron Cascade",
    {hat(92, 30).every(2), kick(20, 380).every(2), snare(44, 180).every(6), tom(36, 280).every(3), tom(29, 380).every(2),
     hat(86, 220).every(3), bell(74, 160, 1.48, 1.4).every(5)},
    {mix(-21, 0.2), mix(-5), mix(-9, 0, 0.2), mix(-11, -0.5), mix(-10, 0.5), mix(-18, -0.3), mix(-15, 0.4, 0.3)},
    KitGlobals{}.delay(delaySync(NV::n1_8D), delaySync(NV::n1_4), -14).band(2000, 3),
    "0>1,2,3,5,6 1>2 3>4 4>5,6",
    {0, 0, 3, 1, 0, 2, 3}};

} // namespace

namespace {

// Programs 42 and 43: seven identical plain voices, voice 0 muted, no network.
constexpr FactoryProgram initProgram(int number)
{
    constexpr float voice[20] = {0.484f, 0.06666667f, 0.1f, 0.25f, 0.2134831f, 0.0000002384f, 0, 0.25f,
                                 0.1959799f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    constexpr float globals[15] = {1.0f, 0, 0.4666667f, 0.5333334f, 1, 1, 0.7327586f, 0.4915254f,
                                   0.8f, 1.0f, 0, 0.4545455f, 0, 0, 0.5f};
    FactoryProgram p{};
    FactoryRows::setName(p, number, "Init");
    for (int v = 0; v < 7; ++v) {
        for (int k = 0; k < 20; ++k)
            p.values[20 * v + k] = voice[k];
        float* channel = p.values + 140 + 4 * v;
        channel[0] = 0;
        channel[1] = 0.5f;
        channel[2] = 0.9f;
        channel[3] = v == 0 ? 1.0f : 0.0f;
    }
    for (int i = 0; i < 15; ++i)
        p.values[168 + i] = globals[i];
    return p;
}

using FactoryRows::build;

constexpr FactoryProgram bank[kFactoryProgramCount] = {
    build(1, fourOnTheFloor), build(2, breakbeat),       build(3, minimalTicks),     build(4, electroBoom),
    build(5, industrialClank), build(6, templeBells),   build(7, threeFourToms),    build(8, sevenEight),
    build(9, fiveStepToms),   build(10, glassMarimba),   build(11, noiseSnares),     build(12, dubSubDelay),
    build(13, polyrhythmHats), build(14, cowbellFever),  build(15, gamelan),         build(16, laserZaps),
    build(17, jungleRolls),   build(18, slowRitual),     build(19, clockwork),       build(20, fmKalimba),
    build(21, rimshotEchoes), build(22, distortedKick),  build(23, afroBell),        build(24, sambaSurdos),
    build(25, brokenMachine), build(26, deepHouse),      build(27, trapHats),        build(28, shuffleToms),
    build(29, ringModHits),   build(30, steelPans),      build(31, tickTock),        build(32, thunderToms),
    build(33, crystalDelay),  build(34, sineDrops),      build(35, sevenAgainstFour), build(36, woodBlocks),
    build(37, darkTechno),    build(38, sparseAmbient),  build(39, machineFunk),     build(40, knottedNetwork),
    build(41, neuronCascade), initProgram(42),           initProgram(43)};

// Recipes are edited by ear: catch a value outside its range while tuning, not at run time.
constexpr bool valuesInRange()
{
    for (const FactoryProgram& p : bank)
        for (float v : p.values)
            if (!(v >= 0.0f && v <= 1.0f))
                return false;
    return true;
}
static_assert(valuesInRange(), "a recipe leaves a parameter's range");

} // namespace

const FactoryProgram* factoryProgram(int p)
{
    return p >= 0 && p < kFactoryProgramCount ? &bank[p] : nullptr;
}
