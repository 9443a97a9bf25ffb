// Ostin's construction and lifecycle: building, configuring and silencing the engine.
#include "core/Ostin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/OstinIdentity.h"
#include "dsp/shared_sample_rate.h"
#include "params/ParameterLayout.h"

namespace {
constexpr float kInitialLevel = 0.4f;
constexpr int kSmootherInterval = Ostin::kSubBlock;
}  // namespace

Ostin::Ostin(audioMasterCallback host)
    : AudioEffectX(host, ostin::kProgramCount, ostin::kParameterCount)
{
    for (OstinProgram& program : programs) {
        std::memset(&program, 0, sizeof program);
        std::strcpy(program.name, "init");
    }
    isSynth();
    canProcessReplacing();
    programsAreChunks();
    setNumInputs(ostin::kInputCount);
    setNumOutputs(ostin::kOutputCount);
    setUniqueID(ostin::kUniqueId);
    parameters = std::make_unique<OstinParameterManager>();
    loadMidiAssignmentTable();
    configureEngine();
    if (host != nullptr)
        midiOut.setSender(&Ostin::sendToHost, this);
    loadFactoryBank();
    setProgram(0);
}

Ostin::~Ostin()
{
    // The editor may still read parameters while it closes: release it first.
    editorLink = nullptr;
    setEditor(nullptr);
}

// Steps that give the engine its values before the first program is applied.
void Ostin::configureEngine()
{
    useWideLanes(true);
    std::fill(std::begin(appliedTargets), std::end(appliedTargets), NAN);
    for (int i = 0; i < kVoices; ++i) {
        levelTarget[i] = kInitialLevel;
        levelSmoothers[i].setTarget(kInitialLevel);
        levelSmoothers[i].setUpdateInterval(kSmootherInterval);
        fxSend[i] = 0.0f;
        amSend[i] = 0.0f;
        fmSend[i] = 0.0f;
        amReceive[i] = 0.0f;
        fmReceive[i] = 0.0f;
        panLeft[i] = 0.75f;
        panRight[i] = 0.75f;
        gateFraction[i] = 0.5f;
        midiNote[i] = 60;
        midiVelocity[i] = 90;
        audible[i] = true;
        audioEnabled[i] = true;
    }
    masterSmoother.setUpdateInterval(kSmootherInterval);
    fxSmoother.setUpdateInterval(kSmootherInterval);
    fx.setFeedback(0.5f);
    modulation.zero();
    soloChannel = -1;
    clipboardValid = false;
}

void Ostin::suspend()
{
    for (ostin_voice& voice : voices)
        voice.reset();
    fx.clear();
    modulation.zero();
    handoff.setProcessing(false);
}

void Ostin::resume()
{
    handoff.setProcessing(true);
    wantEvents(1);
}

void Ostin::setSampleRate(float rate)
{
    // A rate no block can work at leaves the engine as it is.
    if (!(rate >= 1000.0f && rate <= 1.0e6f))
        return;
    AudioEffectX::setSampleRate(rate);
    setSharedSampleRate(rate);
    for (int i = 0; i < kVoices; ++i) {
        voices[i].reset();
        voices[i].setSampleRate(rate);
        levelSmoothers[i].setSampleRate(rate);
    }
    settledSmoothers = 0;
    modulation.setSampleRate(rate);
    fx.setSampleRate(rate);
    // The master and FX smoothers keep the 44100 Hz time constants they were built with.
}
