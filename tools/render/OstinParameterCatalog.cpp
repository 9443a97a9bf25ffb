// What the renderer knows of Ostin's own parameters beyond the host interface: long names,
// note numbers of the voice pitches, the tempo curve.
#include "tools/render/OstinParameterCatalog.h"

#include "core/OstinIdentity.h"
#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"

#include <cmath>

namespace {

// Answers questions about Ostin's parameters from its own table, held in one manager that all the
// methods share. describes() has to be asked first: it compares the loaded plug-in with that
// table, while the other methods trust the match and do not test it again.
constexpr int kShortNameLength = 8;
constexpr int kLongNameLength = 64;

}  // namespace

bool OstinParameterCatalog::describes(TestHost& host)
{
    const AEffect* effect = host.effect();
    if (effect == nullptr || effect->uniqueID != ostin::kUniqueId || effect->numParams != ostin::kParameterCount) {
        return false;
    }
    // The counts are known to be equal here, so each index exists on both sides.
    for (int i = 0; i < ostin::kParameterCount; ++i) {
        char text[kShortNameLength + 1] = {};
        manager_.getName(i, text, kShortNameLength);
        if (host.parameterName(i) != text) {
            return false;
        }
    }
    return true;
}

std::string OstinParameterCatalog::longName(int index)
{
    char text[kLongNameLength + 1] = {};
    manager_.getName(index, text, kLongNameLength);
    return text;
}

int OstinParameterCatalog::voiceNote(int voice, float normalizedPitch)
{
    const float plain = manager_.normalizedToPlain(ostin::voiceParameter(voice, ostin::kVoicePitch), normalizedPitch);
    // Rounding NaN or infinity has no usable result, so those give note 0. Other values are
    // clamped before rounding: 130.2 becomes 127.
    return std::isfinite(plain) ? static_cast<int>(std::lround(std::fmin(std::fmax(plain, 0.0f), 127.0f))) : 0;
}

float OstinParameterCatalog::tempoToNormalized(double bpm)
{
    return manager_.plainToNormalized(ostin::kTempo, static_cast<float>(bpm));
}

double OstinParameterCatalog::tempoOf(float normalizedTempo)
{
    return manager_.normalizedToPlain(ostin::kTempo, normalizedTempo);
}
