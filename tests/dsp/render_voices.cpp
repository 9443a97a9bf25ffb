// Renders a few voice sounds to float WAV files (argument: output folder) for listening and spectrograms.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "WavFile.h"
#include "dsp/ostin_voice.h"

namespace {

// Each entry of the table in main is rendered by renderSound on a voice of its own, written as one
// WAV file, and its path is printed. All settings are made before the first trigger. The four hits
// then share that voice, so a hit starts from whatever state the previous one left. The first file
// that cannot be written ends the run with exit code 1, and later sounds are not rendered.
constexpr int kRate = 44100;

// The table in main fills these fields by position, so a change of order here must be made in
// every row there too.
struct Sound {
    const char* name;
    float hz, pitchAmount, fmRatio, fmIndex, timbreX, timbreY;
    float ampAttack, ampDecay, ampCurve, pitchDecay, pitchCurve;
};

std::vector<float> renderSound(const Sound& s) {
    ostin_voice voice;
    voice.setFrequency(s.hz);
    voice.setFmFrequency(s.fmRatio);
    voice.setFmAmount(s.fmIndex);
    voice.setPitchAmount(s.pitchAmount);
    voice.setTimbreX(s.timbreX);
    voice.setTimbreY(s.timbreY);
    voice.setAmpAttackTime(s.ampAttack);
    voice.setAmpDecayTime(s.ampDecay);
    voice.setAmpAttackCurve(-0.5f);
    voice.setAmpDecayCurve(s.ampCurve);
    voice.setPitchAttackTime(0.5f);
    voice.setPitchDecayTime(s.pitchDecay);
    voice.setPitchDecayCurve(s.pitchCurve);
    std::vector<float> out;
    // Four hits, the last two at lower velocities.
    for (float velocity : {1.0f, 1.0f, 0.7f, 0.4f}) {
        voice.trigger(velocity);
        // Each hit gets 22050 samples, half a second at 44100 Hz, so the four make 88200 samples
        // or two seconds.
        for (int n = 0; n < kRate / 2; ++n) out.push_back(0.5f * voice.render(0.0f, 0.0f));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const Sound sounds[] = {
        {"kick", 50.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 400.0f, -0.5f, 60.0f, -0.8f},
        {"tom_timbre_x", 140.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 2.0f, 300.0f, -0.5f, 80.0f, -0.5f},
        {"tone_timbre_y", 300.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 400.0f, -0.3f, 10.0f, 0.0f},
        {"fm_bell", 400.0f, 0.0f, 3.5f, 2.0f, 0.0f, 0.0f, 1.0f, 450.0f, -0.7f, 10.0f, 0.0f},
        {"fm_snare", 180.0f, 1.0f, 2.3f, 10.0f, 0.3f, 0.2f, 0.5f, 180.0f, -0.8f, 30.0f, -0.5f},
    };
    for (const Sound& s : sounds) {
        const std::string path = folder + "/" + s.name + ".wav";
        if (!dsptest::writeFloatWav(path, renderSound(s), kRate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
