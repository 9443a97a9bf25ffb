// A registry holding one parameter of each type 0..12, shared by the manager tests.
#pragma once

#include "params/bm_paramManager.h"

#include <string>

// Parameter index = type, except the exponential sync types which have a second, tempo-synced copy.
class TypeRegistry : public bm_paramManager
{
public:
    // The synced copies sit at type + 12, so type 8 is found at 20 and type 11 at 23. Indices
    // 13..19 are not registered here.
    static constexpr int kSyncedTime = 20;        // type 8, synced
    static constexpr int kSyncedRate = 21;        // type 9, synced
    static constexpr int kSyncedTimeNorm = 22;    // type 10, synced
    static constexpr int kSyncedRateNorm = 23;    // type 11, synced

    // Registers types 0..12 at the index equal to their type, then the four synced copies. Each
    // copy repeats the numbers and type of its plain partner and differs only in its names and in
    // the sync flag, so a test can compare the two behaviours directly.
    TypeRegistry()
    {
        addParameter(0, "Plain", "Plain", "u", 0.0f, 100.0f, 50.0f, kTypePlain);
        addParameter(1, "Switch", "Switch", "", 0.0f, 1.0f, 0.0f, kTypeSwitch);
        addParameter(2, "Percent", "Percent", "%", 0.0f, 100.0f, 50.0f, kTypePercent);
        addParameter(3, "Continuous", "Contin", "", 0.0f, 1000.0f, 1.0f, kTypeContinuous);
        addParameter(4, "Frequency", "Freq", "Hz", 10.0f, 10000.0f, 1000.0f, kTypeExponential);
        addParameter(5, "Level", "Level", "dB", -60.0f, 0.0f, -6.0f, kTypeDecibel);
        addParameter(6, "Steps", "Steps", "", 0.0f, 6.0f, 0.0f, kTypeSteps);
        addParameter(7, "Note Value", "NoteVal", "", 0.0f, 15.0f, 5.0f, kTypeNoteValue);
        addParameter(8, "Delay", "Delay", "", 0.0f, 1999.0f, 0.0f, kTypeSyncTime);
        addParameter(9, "Rate", "Rate", "", 0.1f, 10.0f, 1.0f, kTypeSyncRate);
        addParameter(10, "Delay Norm", "DelNorm", "", 0.0f, 1000.0f, 0.0f, kTypeSyncTimeNormalized);
        addParameter(11, "Rate Norm", "RateNorm", "", 0.1f, 10.0f, 0.5f, kTypeSyncRateNormalized);
        addParameter(12, "Note", "Note", "", 0.0f, 100.0f, 60.0f, kTypeNoteNumber);
        addParameter(kSyncedTime, "Delay Sync", "DlySync", "", 0.0f, 1999.0f, 0.0f, kTypeSyncTime);
        addParameter(kSyncedRate, "Rate Sync", "RateSync", "", 0.1f, 10.0f, 1.0f, kTypeSyncRate);
        addParameter(kSyncedTimeNorm, "Delay N Sync", "DlyNSync", "", 0.0f, 1000.0f, 0.0f, kTypeSyncTimeNormalized);
        addParameter(kSyncedRateNorm, "Rate N Sync", "RatNSync", "", 0.1f, 10.0f, 0.5f, kTypeSyncRateNormalized);
        // Runs after the addParameter calls because it addresses the copies by index. Parameters
        // 8..11 are not touched and serve as the partners without sync.
        for (int index : {kSyncedTime, kSyncedRate, kSyncedTimeNorm, kSyncedRateNorm})
            setTempoSynced(index, true);
    }

    // Returns the text that getDisplay produces for the parameter's current value. The buffer
    // starts zeroed, so the result is terminated even if the callee fills only part of it; a
    // length passed here has to stay below 64.
    std::string display(int index, int length = 8)
    {
        char text[64] = {};
        getDisplay(index, text, length);
        return text;
    }

    // Formats a value given by the caller, so a test can try many values without setting the
    // parameter first. The limit on length is the same as in display.
    std::string format(int index, float plain, int length = 8)
    {
        char text[64] = {};
        formatValue(index, text, plain, length);
        return text;
    }
};
