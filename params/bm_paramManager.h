// Registry of automatable parameters: normalized, plain and engine values, their texts, parsing and snapshots.
#pragma once

#include "params/CurveTable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Every parameter is registered once (before any other use) under an integer index. An index that was never
// registered reads as zeros, empty texts and type 0, and writes to it are ignored: lookups never change the
// layout, so the audio thread may read while other threads write single values.
// Text buffers are caller-owned; each operation says how many bytes it writes.
class bm_paramManager
{
public:
    // Curve and display types.
    enum Type
    {
        kTypePlain = 0,
        kTypeSwitch = 1,
        kTypePercent = 2,
        kTypeContinuous = 3,
        kTypeExponential = 4,
        kTypeDecibel = 5,
        kTypeSteps = 6,
        kTypeNoteValue = 7,
        kTypeSyncTime = 8,
        kTypeSyncRate = 9,
        kTypeSyncTimeNormalized = 10,
        kTypeSyncRateNormalized = 11,
        kTypeNoteNumber = 12
    };

    static constexpr int kSyncSteps = 15;   // note values 0..14; 15 repeats 14
    static constexpr int kMaxIndex = 65535; // registrations above are ignored

    static const float tempoMultipliers[kSyncSteps + 1];
    static const char* const syncNames[kSyncSteps + 1];
    static const char* const syncParseNames[kSyncSteps];
    static const char* const noteNames[12];

    bm_paramManager();
    virtual ~bm_paramManager();

    // Counts every change of a value or a tempo-sync flag, after the change: a reader that finds
    // the count it saw last may keep what it derived from the values then. It starts at 1: a
    // reader starting from 0 reads at once.
    uint32_t changeCount() const { return changes_.load(std::memory_order_acquire); }

    virtual void addParameter(int index, const char* name, const char* shortName, const char* label, float min,
                              float max, float defaultValue, int type);
    virtual float getNormalized(int index);
    virtual void setNormalized(int index, float n);
    virtual float getPlain(int index);
    virtual void setPlain(int index, float v);
    virtual void increment(int index);
    virtual void decrement(int index);
    virtual void setTempoSyncFlag(int index, int flag);
    virtual void setTempoSynced(int index, bool synced);
    virtual void setRandomizable(int index, bool randomizable);
    virtual bool isRandomizable(int index);
    virtual void randomize(int index);
    virtual float getEngineValue(int index);
    virtual float getEngineValueWithOffset(int index, float delta);
    virtual float getDefault(int index);
    virtual float getMin(int index);
    virtual float getMax(int index);
    virtual int getTempoSyncFlag(int index);
    virtual bool isTempoSynced(int index);
    virtual int getType(int index);
    virtual std::string getNameString(int index);
    // Short name when length <= 8, else the long name; at most length characters, terminator at text[length].
    virtual void getName(int index, char* text, int length);
    // Unit text; at most length characters, terminator at text[length].
    virtual void getLabel(int index, char* text, int length);
    // Value text of the current plain value (see formatValue).
    virtual void getDisplay(int index, char* text, int length);
    // Value text by type; at most length - 1 characters, terminator at text[length - 1].
    virtual void formatValue(int index, char* text, float plainValue, int length);
    // formatValue of a normalized value, at most 7 characters (fewer when length is smaller).
    virtual void formatNormalized(int index, char* text, float n, int length);
    // The normalized value as "%f", cut to 8 characters; text must hold 9 bytes.
    virtual void getNormalizedText(int index, char* text);
    // getDisplay without its spaces; text must hold length + 1 bytes.
    virtual void getDisplayNoSpaces(int index, char* text, int length);
    virtual float plainToNormalized(int index, float v);
    virtual float normalizedToPlain(int index, float n);
    virtual float plainToEngine(int index, float v);
    // Parses a typed value into *out; *out is clamped to the range afterwards, also when parsing fails.
    virtual bool parseText(int index, const char* text, float* out);
    virtual int getParameterCount();
    virtual float getEditorValue(int index);
    virtual bool isPlainForEditor(int index);
    virtual void getStepNames(int index, std::vector<std::string>& names);
    virtual int takeSnapshot(const std::set<int>& indices);
    virtual void updateSnapshot(int number);
    virtual void recallSnapshot(int number);
    // Milliseconds as "%3.0f", or seconds as "%4.3f" from 1000 ms on; terminator at text[length].
    virtual void formatMilliseconds(char* text, float ms, int length);
    // Matches the first 6 characters without spaces against the note-value names; stores the index 0..14.
    virtual bool parseSyncName(const char* text, float* out);

protected:
    // Copies at most length characters of source and terminates at text[length] (buffer of length + 1).
    static void copyText(char* text, const char* source, int length);
    // Copies at most length - 1 characters of source and terminates at text[length - 1] (buffer of length).
    static void copyTextInto(char* text, const char* source, int length);

private:
    struct Entry;
    using Snapshot = std::vector<std::pair<int, float>>;

    Entry* find(int index);
    const Entry* find(int index) const;
    // One step up or down; switches toggle either way.
    void stepPlain(int index, bool up);
    void formatMagnitude(char* scratch, int size, float v);
    int syncIndexOfNormalized(float n) const;
    int syncIndexOfInvertedNormalized(float n) const;
    void countChange() { changes_.fetch_add(1, std::memory_order_release); }

    std::vector<std::unique_ptr<Entry>> entries_;
    int count_ = 0;
    std::vector<Snapshot> snapshots_;
    std::minstd_rand random_;
    std::atomic<uint32_t> changes_{1};
};
