// A host transport on a sample timeline: tempo, time signature, play, stop at a point, loop.
#pragma once

#include "platform/vst/VstAbi.h"

#include <cstdint>

struct TimeSignature {
    int32_t numerator = 4;
    int32_t denominator = 4;

    // Length of one bar in quarter notes (6/8 is 3).
    double quartersPerBar() const { return numerator * 4.0 / denominator; }
    bool isValid() const;
};

// Answers the plug-in's time request for the block about to be rendered. The caller
// renders at most framesUntilNextChange(...) frames, then calls advance() with the
// frames it rendered, so loop wraps and stops land on their exact sample.
// Positions are in quarter notes from the start of the timeline; tempo is constant
// between setTempo calls.
class SimulatedTransport {
public:
    SimulatedTransport(double sampleRate, double tempo, TimeSignature signature = {});

    void setTempo(double tempo);
    void setTimeSignature(TimeSignature signature);

    // Moves to a position (a jump) and starts or stops the transport.
    void play(double fromQuarter);
    void stop();
    // Stops when the position reaches stopQuarter; a negative value clears it.
    void stopAt(double stopQuarter);
    // Loops from endQuarter back to startQuarter while playing; needs start < end.
    bool setLoop(double startQuarter, double endQuarter);
    void clearLoop();

    // The record for the current block; kVstTransportChanged marks the first block
    // after a change of play state, loop, tempo, signature or a jump of position.
    VstTimeInfo timeInfo() const;
    // At most maxFrames, fewer when a loop end or the stop point comes first.
    int32_t framesUntilNextChange(int32_t maxFrames) const;
    void advance(int32_t frames);

    bool isPlaying() const { return playing_; }
    double positionInQuarters() const;
    double samplePosition() const { return samplePos_; }
    double quarterToSample(double quarter) const;
    double barToQuarter(double bar) const { return bar * signature_.quartersPerBar(); }
    const TimeSignature& timeSignature() const { return signature_; }
    double tempo() const { return tempo_; }

private:
    double samplesPerQuarter() const;
    void markChanged() { changed_ = true; }

    double sampleRate_;
    double tempo_;
    TimeSignature signature_;
    double samplePos_ = 0.0;  // timeline position; the quarter position follows from it
    bool playing_ = false;
    bool changed_ = true;
    double stopQuarter_ = -1.0;
    bool looping_ = false;
    double loopStartQuarter_ = 0.0;
    double loopEndQuarter_ = 0.0;
};
