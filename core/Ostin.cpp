// Ostin's construction, lifecycle and parameter changes; the engine grows here.
#include "core/Ostin.h"

#include "core/OstinEditorFactory.h"
#include "core/OstinIdentity.h"
#include "params/ParameterLayout.h"
#include "platform/vst/NormalizedValue.h"

Ostin::Ostin(audioMasterCallback host)
    : AudioEffectX(host, ostin::kProgramCount, ostin::kParameterCount)
{
    isSynth();
    canProcessReplacing();
    programsAreChunks();
    setNumInputs(ostin::kInputCount);
    setNumOutputs(ostin::kOutputCount);
    setUniqueID(ostin::kUniqueId);
    parameters = std::make_unique<OstinParameterManager>();
    if (AEffEditor* created = createOstinEditor(this))
        setEditor(created);
}

Ostin::~Ostin()
{
    // The editor may still read parameters while it closes: release it first.
    setEditor(nullptr);
}

void Ostin::suspend() {}

void Ostin::resume() { wantEvents(1); }

void Ostin::setSampleRate(float rate) { AudioEffectX::setSampleRate(rate); }

void Ostin::processReplacing(float**, float** outputs, int32_t sampleFrames)
{
    for (int32_t channel = 0; channel < ostin::kOutputCount; ++channel)
        for (int32_t frame = 0; frame < sampleFrames; ++frame)
            outputs[channel][frame] = 0.0f;
}

void Ostin::setParameter(int32_t index, float value)
{
    if (isParameterIndex(index))
        parameters->setNormalized(index, sanitizedNormalized(value));
}

int32_t Ostin::processEvents(VstEvents*) { return 1; }
