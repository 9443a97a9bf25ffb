// Window rectangles of the editor's controls; the artwork is painted to line up with them.
#pragma once

struct Box {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    int centreX() const { return (left + right) / 2; }
};

namespace layout {
constexpr int windowWidth = 451;
constexpr int windowHeight = 425;

constexpr Box aboutStrip{0, 0, 451, 45};
constexpr Box aboutShown{0, 50, 451, 279};

// Clock and neurons.
constexpr Box tempo{17, 76, 97, 107};
constexpr Box clockRate{123, 74, 139, 103};
constexpr Box clockMode{88, 61, 108, 88};
constexpr Box connectionMode{188, 114, 208, 132};
constexpr Box stop{163, 78, 177, 92};
constexpr Box play{190, 76, 206, 93};
constexpr Box hint{17, 246, 86, 268};
constexpr Box clearAll{171, 257, 213, 267};
constexpr Box neurons[7] = {
    {91, 166, 137, 212}, {91, 110, 137, 156}, {139, 138, 185, 184}, {139, 194, 185, 240},
    {91, 222, 137, 268}, {43, 194, 89, 240},  {43, 138, 89, 184},
};
// The neuron control draws around (left + 22, bottom - 22).
inline int neuronCentreX(int voice) { return neurons[voice].left + 22; }
inline int neuronCentreY(int voice) { return neurons[voice].bottom - 22; }

// Voice panel.
constexpr Box voiceSelect{248, 76, 265, 107};
constexpr Box threshold{286, 76, 303, 107};
constexpr Box pitch{318, 76, 378, 107};
constexpr Box copy{392, 60, 434, 71};
constexpr Box paste{392, 71, 434, 82};
constexpr Box midiOnly{392, 93, 434, 104};
constexpr Box ampEnvelope{235, 109, 335, 168};
constexpr Box pitchEnvelope{336, 109, 436, 168};
constexpr Box fmPad{236, 170, 335, 219};
constexpr Box timbrePad{338, 170, 437, 219};
constexpr Box fmSend{245, 227, 325, 236};
constexpr Box fmReceive{245, 249, 325, 258};
constexpr Box ringSend{348, 227, 428, 236};
constexpr Box ringReceive{348, 249, 428, 258};

// Lower panel; the pages cover the display area exactly.
constexpr Box pageSwitch{11, 304, 60, 375};
constexpr Box display{69, 293, 438, 414};
constexpr Box leftDelayMode{144, 301, 164, 319};
constexpr Box rightDelayMode{144, 365, 164, 383};
constexpr Box leftDelay{75, 320, 145, 351};
constexpr Box rightDelay{75, 380, 145, 411};
constexpr Box fxMute{394, 336, 426, 345};
constexpr Box masterLevel{400, 349, 420, 407}; // FX return level on the delay page
constexpr Box filterWidth{300, 389, 380, 398};
constexpr Box filterDisplay{174, 297, 292, 413};

// Mixer column j starts at x = 107 + 38 j.
inline int mixerColumn(int voice) { return 107 + 38 * voice; }
inline Box mixerFxSend(int v) { return {mixerColumn(v), 314, mixerColumn(v) + 32, 323}; }
inline Box mixerPan(int v) { return {mixerColumn(v), 325, mixerColumn(v) + 32, 334}; }
inline Box mixerLevel(int v) { return {mixerColumn(v) + 6, 349, mixerColumn(v) + 26, 407}; }
inline Box mixerMute(int v) { return {mixerColumn(v), 336, mixerColumn(v) + 15, 345}; }
inline Box mixerSolo(int v) { return {mixerColumn(v) + 17, 336, mixerColumn(v) + 32, 345}; }

// Large-font text cell: its top is the control's bottom minus the cell height.
constexpr int largeCell = 38;
constexpr int largeBaseline = 31;
} // namespace layout
