// A host transport on a sample timeline: tempo, time signature, play, stop at a point, loop.
#include "tools/host/SimulatedTransport.h"

#include <cmath>

namespace {

// Keeps a play position in samples and converts it to quarters through the current tempo. Stop and
// loop points are held in quarters, so they stay musically fixed when the tempo changes. For each
// block a caller can size it with framesUntilNextChange, hand out timeInfo, then call advance,
// which moves the position and applies a stop or loop jump. The changed flag raised by edits lasts
// until the next advance.
constexpr double kDefaultSampleRate = 44100.0;
constexpr double kDefaultTempo = 120.0;

bool isPositive(double value) { return std::isfinite(value) && value > 0.0; }

// A power of two shares no bit with its predecessor: 8 & 7 is 0, but 12 & 11 is 8.
bool isPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// Frames from position up to target, rounded up so the frame that crosses it is included.
int32_t framesToReach(double position, double target, int32_t maxFrames)
{
    const double distance = std::ceil(target - position);
    // Compared as doubles before the cast, so a far target cannot overflow int32_t. A distance of
    // 9.75 gives 10 frames.
    return distance < static_cast<double>(maxFrames) ? static_cast<int32_t>(distance) : maxFrames;
}

}  // namespace

bool TimeSignature::isValid() const
{
    return numerator > 0 && numerator <= 64 && isPowerOfTwo(denominator) && denominator <= 64;
}

SimulatedTransport::SimulatedTransport(double sampleRate, double tempo, TimeSignature signature)
    : sampleRate_(isPositive(sampleRate) ? sampleRate : kDefaultSampleRate),
      tempo_(isPositive(tempo) ? tempo : kDefaultTempo),
      signature_(signature.isValid() ? signature : TimeSignature{})
{
}

void SimulatedTransport::setTempo(double tempo)
{
    if (!isPositive(tempo) || tempo == tempo_) {
        return;
    }
    // Keep the musical position: the sample position is rescaled to the new tempo.
    const double quarter = positionInQuarters();
    // The quarter must be read before this line. At 44100 Hz, sample 44100 is quarter 2 at 120
    // BPM; at 60 BPM the same quarter is sample 88200.
    tempo_ = tempo;
    samplePos_ = quarterToSample(quarter);
    markChanged();
}

void SimulatedTransport::setTimeSignature(TimeSignature signature)
{
    if (!signature.isValid()) {
        return;
    }
    signature_ = signature;
    markChanged();
}

void SimulatedTransport::play(double fromQuarter)
{
    samplePos_ = std::isfinite(fromQuarter) ? quarterToSample(fromQuarter) : 0.0;
    playing_ = true;
    markChanged();
}

void SimulatedTransport::stop()
{
    if (playing_) {
        playing_ = false;
        markChanged();
    }
}

void SimulatedTransport::stopAt(double stopQuarter)
{
    // A negative value means no stop point. Reaching the point does not clear it, so playing again
    // from before it stops there again.
    stopQuarter_ = std::isfinite(stopQuarter) ? stopQuarter : -1.0;
}

bool SimulatedTransport::setLoop(double startQuarter, double endQuarter)
{
    // A rejected range leaves an existing loop as it was.
    if (!std::isfinite(startQuarter) || !std::isfinite(endQuarter) || startQuarter < 0.0 ||
        !(startQuarter < endQuarter)) {
        return false;
    }
    looping_ = true;
    loopStartQuarter_ = startQuarter;
    loopEndQuarter_ = endQuarter;
    markChanged();
    return true;
}

void SimulatedTransport::clearLoop()
{
    if (looping_) {
        looping_ = false;
        markChanged();
    }
}

VstTimeInfo SimulatedTransport::timeInfo() const
{
    VstTimeInfo info{};
    const double quarter = positionInQuarters();
    const double barLength = signature_.quartersPerBar();
    info.samplePos = samplePos_;
    info.sampleRate = sampleRate_;
    info.ppqPos = quarter;
    info.tempo = tempo_;
    // With a bar length of 4, quarter 9.5 gives floor(2.375) * 4 = 8. Rounding down also holds for
    // positions before zero.
    info.barStartPos = std::floor(quarter / barLength) * barLength;
    info.timeSigNumerator = signature_.numerator;
    info.timeSigDenominator = signature_.denominator;
    info.flags = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid | kVstBarsValid;
    if (playing_) {
        info.flags |= kVstTransportPlaying;
    }
    // Only read here, so repeated queries within one block all see the change.
    if (changed_) {
        info.flags |= kVstTransportChanged;
    }
    if (looping_) {
        info.cycleStartPos = loopStartQuarter_;
        info.cycleEndPos = loopEndQuarter_;
        info.flags |= kVstCyclePosValid | kVstTransportCycleActive;
    }
    return info;
}

int32_t SimulatedTransport::framesUntilNextChange(int32_t maxFrames) const
{
    if (!playing_ || maxFrames <= 0) {
        return maxFrames > 0 ? maxFrames : 0;
    }
    int32_t frames = maxFrames;
    if (stopQuarter_ >= 0.0 && samplePos_ < quarterToSample(stopQuarter_)) {
        frames = framesToReach(samplePos_, quarterToSample(stopQuarter_), frames);
    }
    // Starts from the limit already shortened by the stop point, so the nearer event wins.
    if (looping_ && samplePos_ < quarterToSample(loopEndQuarter_)) {
        frames = framesToReach(samplePos_, quarterToSample(loopEndQuarter_), frames);
    }
    return frames;
}

void SimulatedTransport::advance(int32_t frames)
{
    // Cleared first so that a stop or jump made below is reported in the next block.
    changed_ = false;
    if (!playing_ || frames <= 0) {
        return;
    }
    const double before = samplePos_;
    double after = before + frames;
    const double stopSample = quarterToSample(stopQuarter_);
    // Requires crossing the point in this block; playback begun at or after it runs on. The
    // position lands exactly on the stop, dropping the overshoot.
    if (stopQuarter_ >= 0.0 && before < stopSample && after >= stopSample) {
        samplePos_ = stopSample;
        playing_ = false;
        markChanged();
        return;
    }
    const double loopEnd = quarterToSample(loopEndQuarter_);
    if (looping_ && before < loopEnd && after >= loopEnd) {
        const double loopStart = quarterToSample(loopStartQuarter_);
        // Carries the overshoot into the loop, even over several rounds: for a loop of 0..100,
        // going from 90 by 250 frames is 240 past the end and lands on 40.
        after = loopStart + std::fmod(after - loopEnd, loopEnd - loopStart);
        markChanged();
    }
    samplePos_ = after;
}

double SimulatedTransport::positionInQuarters() const { return samplePos_ / samplesPerQuarter(); }

double SimulatedTransport::quarterToSample(double quarter) const
{
    return quarter * samplesPerQuarter();
}

// Tempo is positive by construction and in setTempo, so this cannot divide by zero; 44100 Hz at
// 120 BPM gives 22050.
double SimulatedTransport::samplesPerQuarter() const { return sampleRate_ * 60.0 / tempo_; }
