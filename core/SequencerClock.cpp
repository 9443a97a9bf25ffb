// Clock setup from host time or the internal tempo, and 32nd-note step detection.
#include "core/SequencerClock.h"

#include <cmath>

#include "core/SafeConvert.h"

namespace {

constexpr double kStepsPerQuarter = 8.0;  // 32nd notes
// Positions whose 32nd-note index would not fit an int32 (with a block's worth of room).
constexpr double kLargestPosition = 2.0e9 / kStepsPerQuarter;

bool usableTempo(double tempo) { return std::isfinite(tempo) && tempo > 0.0; }

bool usablePosition(double ppq) { return std::isfinite(ppq) && std::fabs(ppq) < kLargestPosition; }

// Falls back to 4 when the host does not flag its signature as valid or gives a value outside 1 to
// 128, so the division in setupFromHost never sees 0.
int32_t usableDenominator(const VstTimeInfo& time)
{
    if ((time.flags & kVstTimeSigValid) == 0)
        return 4;
    const int32_t d = time.timeSigDenominator;
    return d >= 1 && d <= 128 ? d : 4;
}

// Any rate but 1, 2 or 4 becomes 2, which keeps step()'s s % rate clear of a zero divisor.
int32_t usableRate(int32_t rate) { return rate == 1 || rate == 4 ? rate : 2; }

}  // namespace

void SequencerClock::setup(const BlockSettings& settings, const VstTimeInfo* hostTime)
{
    rate = usableRate(settings.rate);
    // Both flags last one block: cleared here, so a block without usable time does not stall the
    // next.
    holdCounts = false;
    held = false;
    if (!(std::isfinite(settings.samplePeriod) && settings.samplePeriod > 0.0)) {
        hold();
        return;
    }
    if (settings.mode == internalMode)
        setupInternal(settings);
    else
        setupFromHost(settings, hostTime);
}

void SequencerClock::setupFromHost(const BlockSettings& settings, const VstTimeInfo* hostTime)
{
    if (hostTime == nullptr || !usableTempo(hostTime->tempo) || !usablePosition(hostTime->ppqPos)) {
        hold();
        return;
    }
    const bool playing = (hostTime->flags & kVstTransportPlaying) != 0;
    // Quarter notes per sample: with denominator 4 the factor is 1/60, so 120 BPM gives 2 per
    // second.
    const double perSample = (1.0 / (usableDenominator(*hostTime) * 15.0)) * hostTime->tempo *
                             settings.samplePeriod;
    if (!setTempo(perSample, hostTime->tempo)) {
        hold();
        return;
    }
    // The host's transport replaces whatever setRunning stored, every block.
    clockRunning.store(playing, std::memory_order_relaxed);
    position = hostTime->ppqPos;
    if (settings.mode == hostResetMode && !playing) {
        holdCounts = true;
        // The step under a stopped transport counts as seen: no tick where it restarts.
        setLastStep(static_cast<int32_t>(std::floor(hostTime->ppqPos * kStepsPerQuarter)));
    }
}

void SequencerClock::setupInternal(const BlockSettings& settings)
{
    const double perSample = settings.tempo * (1.0 / 60.0) * settings.samplePeriod;
    if (!usableTempo(settings.tempo) || !setTempo(perSample, settings.tempo)) {
        hold();
        return;
    }
    // Resumes where finishBlock left the clock.
    position = clockPosition;
}

// Returns false before writing any field, so a refused tempo leaves the previous values.
bool SequencerClock::setTempo(double quarterNotesPerSample, double tempo)
{
    const double stepsPerSample = quarterNotesPerSample * kStepsPerQuarter;
    if (!(std::isfinite(stepsPerSample) && stepsPerSample > 0.0))
        return false;
    increment = quarterNotesPerSample;
    msPerBeat = static_cast<float>(std::fmin(60000.0 / tempo, 1.0e9));
    // At 120 BPM, 44100 Hz and rate 2 this is 5512.5, cut to 5512; very slow tempos saturate at
    // INT32_MAX.
    stepSamples = truncateClamped(rate * (1.0 / stepsPerSample), 0, INT32_MAX, INT32_MAX);
    return true;
}

// With a zero increment, finishBlock writes clockPosition back unchanged; msPerBeat and
// stepSamples keep their last values.
void SequencerClock::hold()
{
    held = true;
    increment = 0.0;
    position = clockPosition;
}
