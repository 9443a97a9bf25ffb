// Conversions, texts, stepping, parsing and snapshots of the parameter registry.
#include "params/bm_paramManager.h"

#include "params/ValueClamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Wide enough for every format below, including "%4.0f" of the largest float.
constexpr int kScratchSize = 64;
// Integer texts and note numbers are printed from values limited to these ranges.
constexpr int kIntTextLimit = 999999999;
constexpr int kNoteNumberLimit = 12000;
// Bounds the loop in getStepNames, so a huge or infinite range end yields at most 200001 names.
constexpr int kStepNameLimit = 100000;
// 1 - n loses the last bits of n in float, so (1 - n) * 15 of an exact step lands just below it;
// this margin (in steps) keeps such positions on their own step.
constexpr float kInvertedStepMargin = 1e-4f;

// Rates run against note lengths: n = 1 gives step 0, the shortest note, and n = 0 gives step 15.
// At n = 0.8 the result is about 3.0001, which floors to 3.
float invertedSteps(float n)
{
    return (1.0f - n) * static_cast<float>(bm_paramManager::kSyncSteps) + kInvertedStepMargin;
}

float relaxedLoad(const std::atomic<float>& value)
{
    // Relaxed order is enough because the number stands alone: no other data is published through
    // it.
    return value.load(std::memory_order_relaxed);
}

void relaxedStore(std::atomic<float>& value, float v)
{
    value.store(v, std::memory_order_relaxed);
}

// These types read a CurveTable in some conversion, so addParameter has to build one for them;
// without it curveAt returns 0.
bool hasCurve(int type)
{
    return type == bm_paramManager::kTypeExponential || type == bm_paramManager::kTypeDecibel ||
           type == bm_paramManager::kTypeSyncRate || type == bm_paramManager::kTypeSyncRateNormalized;
}

bool isSyncable(int type)
{
    // This tests a range of type numbers, so a type numbered between these two constants would
    // count as syncable too.
    return type >= bm_paramManager::kTypeSyncTime && type <= bm_paramManager::kTypeSyncRateNormalized;
}

// Floor division, so negative note numbers fall into the octave below.
int floorDivide(int a, int b)
{
    const int q = a / b;
    // C++ division truncates toward zero, so -1 / 12 is 0 with remainder -1 and has to drop to -1.
    // The correction assumes a positive b.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
} // namespace

// Values are written by host and editor threads and read by the audio thread: whole, never torn, no lock.
static_assert(std::atomic<float>::is_always_lock_free, "parameter values need lock-free atomics");

// One registered parameter. normalized and plain hold the same setting in two scales, and both
// setters convert and store the pair, so getters just load. Range, type, texts and curve are not
// atomic and are written by addParameter, so registration must finish before other threads read
// the entry.
struct bm_paramManager::Entry
{
    std::atomic<float> normalized{0.0f};
    std::atomic<float> plain{0.0f};
    std::atomic<int> tempoSync{0};
    std::atomic<bool> randomizable{false};
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
    int type = 0;
    std::string name;
    std::string shortName;
    std::string label;
    std::unique_ptr<CurveTable> curve;

    bool synced() const { return tempoSync.load(std::memory_order_relaxed) != 0; }
    float clampToRange(float v) const { return clampValue(v, minimum, maximum); }
    float linear(float n) const { return minimum + (maximum - minimum) * n; }
    float linearInverse(float v) const
    {
        // A parameter with equal ends has no position to compute, so it reads as 0 instead of
        // dividing by zero. In a range of 20 to 220, the value 70 gives 50 / 200 = 0.25.
        const float range = maximum - minimum;
        return range != 0.0f ? (v - minimum) / range : 0.0f;
    }
    float logInverse(float v) const
    {
        // The logarithm needs positive ends, and equal ends would divide by log(1) = 0. With 20 to
        // 20000, the value 200 gives log(10) / log(1000) = 1/3.
        if (!(minimum > 0.0f) || !(maximum > 0.0f) || maximum == minimum)
            return 0.0f;
        return static_cast<float>(std::log(static_cast<double>(v) / minimum) /
                                  std::log(static_cast<double>(maximum) / minimum));
    }
    float curveAt(float p) const { return curve ? curve->lookup(p) : 0.0f; }
};

// Lengths in quarter notes, in the same index order as syncNames: index 8, "1/4", is 1.0 and index
// 0, "1/32", is 0.125. The last entry repeats so that position 1, which scales to index 15, still
// has a value.
const float bm_paramManager::tempoMultipliers[kSyncSteps + 1] = {
    0.125f, 1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.375f, 0.5f, 2.0f / 3.0f, 0.75f,
    1.0f,   4.0f / 3.0f, 1.5f,  2.0f,        8.0f / 3.0f, 3.0f, 4.0f, 4.0f};

// The index must stay aligned with tempoMultipliers. The spaces pad the names to five characters,
// and getDisplayNoSpaces can strip them.
const char* const bm_paramManager::syncNames[kSyncSteps + 1] = {
    "1/32 ", "1/16T", "1/16 ", "1/8 T", "1/16.", "1/8  ", "1/4 T", "1/8. ",
    "1/4  ", "1/2 T", "1/4. ", "1/2  ", "1/1 T", "1/2. ", "1/1  ", "1/1  "};

// Spelled without spaces because parseSyncName removes them from the input before comparing. The
// repeated sixteenth name is left out, since a search would stop at the first "1/1" anyway.
const char* const bm_paramManager::syncParseNames[kSyncSteps] = {
    "1/32", "1/16T", "1/16", "1/8T", "1/16.", "1/8", "1/4T", "1/8.",
    "1/4",  "1/2T",  "1/4.", "1/2",  "1/1T",  "1/2.", "1/1"};

const char* const bm_paramManager::noteNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                     "F#", "G",  "G#", "A",  "A#", "B"};

bm_paramManager::bm_paramManager() = default;

bm_paramManager::~bm_paramManager() = default;

// Returns null for an index outside the vector and also for a gap inside it that was never
// registered, so callers check the result before using it.
bm_paramManager::Entry* bm_paramManager::find(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

const bm_paramManager::Entry* bm_paramManager::find(int index) const
{
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

// Registering an index again overwrites its entry in place, and an index outside 0..kMaxIndex is
// ignored. The range, type and curve are set before the value, because the conversions at the end
// depend on them.
void bm_paramManager::addParameter(int index, const char* name, const char* shortName, const char* label,
                                   float min, float max, float defaultValue, int type)
{
    if (index < 0 || index > kMaxIndex)
        return;
    // Growing to index + 1 leaves skipped slots null, so parameters may be registered in any
    // order.
    if (index >= static_cast<int>(entries_.size()))
        entries_.resize(static_cast<size_t>(index) + 1);
    std::unique_ptr<Entry>& slot = entries_[static_cast<size_t>(index)];
    // The count rises just for a new slot, so it is the number of registered parameters and not
    // the highest index.
    if (!slot)
    {
        slot = std::make_unique<Entry>();
        ++count_;
    }
    Entry& e = *slot;
    e.name = name ? name : "";
    e.shortName = shortName ? shortName : "";
    e.label = label ? label : "";
    e.minimum = min;
    e.maximum = max;
    e.defaultValue = defaultValue;
    e.type = type;
    e.randomizable.store(true, std::memory_order_relaxed);
    // Drops a curve from an earlier registration, in case the new type does not use one.
    e.curve.reset();
    if (hasCurve(type))
    {
        e.curve = std::make_unique<CurveTable>();
        if (type == kTypeDecibel)
            e.curve->fillDecibel(min, max);
        else
            e.curve->fillExponential(min, max);
    }
    // Sync is switched off before the default is stored, so the default is read as a time or rate.
    // With sync left on, plainToNormalized would treat it as a note step and divide it by 15.
    if (isSyncable(type))
        setTempoSynced(index, false);
    setPlain(index, defaultValue);
}

float bm_paramManager::getNormalized(int index)
{
    const Entry* e = find(index);
    return e ? relaxedLoad(e->normalized) : 0.0f;
}

// Keeps n exactly as given and derives plain from it, so stepped types snap in plain alone. For
// steps 0 to 4, n = 0.3 gives plain floor(1.2 + 0.5) = 1 while normalized stays 0.3.
void bm_paramManager::setNormalized(int index, float n)
{
    Entry* e = find(index);
    if (!e)
        return;
    relaxedStore(e->normalized, n);
    relaxedStore(e->plain, normalizedToPlain(index, n));
    countChange();
}

float bm_paramManager::getPlain(int index)
{
    const Entry* e = find(index);
    return e ? relaxedLoad(e->plain) : 0.0f;
}

// The mirror of setNormalized: plain is kept as given, even outside the range, and the derived
// position is clamped. Setting 150 on a percent parameter of 0 to 100 stores plain 150 and
// normalized 1; plainToEngine later limits it to 1.0.
void bm_paramManager::setPlain(int index, float v)
{
    Entry* e = find(index);
    if (!e)
        return;
    relaxedStore(e->plain, v);
    relaxedStore(e->normalized, plainToNormalized(index, v));
    countChange();
}

void bm_paramManager::increment(int index)
{
    stepPlain(index, true);
}

void bm_paramManager::decrement(int index)
{
    stepPlain(index, false);
}

void bm_paramManager::stepPlain(int index, bool up)
{
    const Entry* e = find(index);
    if (!e)
        return;
    const float plain = relaxedLoad(e->plain);
    // A switch has two states, so stepping in either direction toggles it.
    if (e->type == kTypeSwitch)
    {
        setPlain(index, plain == 0.0f ? 1.0f : 0.0f);
        return;
    }
    // Note numbers wrap going up but stop at the bottom going down.
    const bool wraps = e->type == kTypeSteps || e->type == kTypeNoteValue || (up && e->type == kTypeNoteNumber);
    // The step is one plain unit, and just the bound in the direction of travel is checked. In a
    // range of 0 to 6, going up from 6 gives 7, which becomes 0 for a wrapping type and 6 for the
    // others.
    float v = up ? plain + 1.0f : plain - 1.0f;
    if (up && v > e->maximum)
        v = wraps ? e->minimum : e->maximum;
    else if (!up && v < e->minimum)
        v = wraps ? e->maximum : e->minimum;
    setPlain(index, v);
}

// Stores the raw flag for any type and leaves the value alone. setTempoSynced is the call that
// also converts the value.
void bm_paramManager::setTempoSyncFlag(int index, int flag)
{
    if (Entry* e = find(index))
    {
        e->tempoSync.store(flag, std::memory_order_relaxed);
        countChange();
    }
}

void bm_paramManager::setTempoSynced(int index, bool synced)
{
    Entry* e = find(index);
    if (!e || !isSyncable(e->type))
        return;
    // The flag must change before setNormalized runs, because normalizedToPlain reads it. The
    // position is kept and plain changes meaning: a kTypeSyncTime parameter of 0 to 2000 at n =
    // 0.5 goes from 1000 to step floor(7.5) = 7.
    e->tempoSync.store(synced ? 1 : 0, std::memory_order_relaxed);
    setNormalized(index, relaxedLoad(e->normalized));
}

void bm_paramManager::setRandomizable(int index, bool randomizable)
{
    if (Entry* e = find(index))
        e->randomizable.store(randomizable, std::memory_order_relaxed);
}

bool bm_paramManager::isRandomizable(int index)
{
    const Entry* e = find(index);
    return e && e->randomizable.load(std::memory_order_relaxed);
}

void bm_paramManager::randomize(int index)
{
    const Entry* e = find(index);
    if (!e || !isRandomizable(index))
        return;
    // A 0 to 1 range has just two settings for step and note-number types, so these are drawn like
    // a switch and land exactly on an end.
    const bool onOff = e->minimum == 0.0f && e->maximum == 1.0f;
    const bool coinToss =
        e->type == kTypeSwitch || ((e->type == kTypeSteps || e->type == kTypeNoteNumber) && onOff);
    const auto drawn = random_();
    if (coinToss)
    {
        setNormalized(index, (drawn & 1u) ? 1.0f : 0.0f);
        return;
    }
    // Dividing by max - min lets the drawn position reach both 0 and 1.
    const double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    setNormalized(index, static_cast<float>((drawn - std::minstd_rand::min()) / span));
}

float bm_paramManager::getEngineValue(int index)
{
    const Entry* e = find(index);
    if (!e)
        return 0.0f;
    // The decibel table is indexed by position, so the stored normalized value is used directly,
    // without going through plain. At position 0 it gives the silence that fillDecibel puts there.
    if (e->type == kTypeDecibel)
        return e->curveAt(relaxedLoad(e->normalized));
    return plainToEngine(index, relaxedLoad(e->plain));
}

// Computes a modulated value without storing it. The sum is clamped to 0..1 and then passes
// through plain, so stepped types still snap. For a percent parameter of 0 to 100 at 0.9, an
// offset of 0.3 clamps to 1 and gives 1.0.
float bm_paramManager::getEngineValueWithOffset(int index, float delta)
{
    if (!find(index))
        return 0.0f;
    const float n = clampValue(getNormalized(index) + delta, 0.0f, 1.0f);
    return plainToEngine(index, normalizedToPlain(index, n));
}

float bm_paramManager::getDefault(int index)
{
    const Entry* e = find(index);
    return e ? e->defaultValue : 0.0f;
}

float bm_paramManager::getMin(int index)
{
    const Entry* e = find(index);
    return e ? e->minimum : 0.0f;
}

float bm_paramManager::getMax(int index)
{
    const Entry* e = find(index);
    return e ? e->maximum : 0.0f;
}

int bm_paramManager::getTempoSyncFlag(int index)
{
    const Entry* e = find(index);
    return e ? e->tempoSync.load(std::memory_order_relaxed) : 0;
}

// Unlike getTempoSyncFlag, this is false for a type that cannot sync, even if setTempoSyncFlag has
// set its flag.
bool bm_paramManager::isTempoSynced(int index)
{
    const Entry* e = find(index);
    return e && isSyncable(e->type) && e->synced();
}

int bm_paramManager::getType(int index)
{
    const Entry* e = find(index);
    return e ? e->type : 0;
}

std::string bm_paramManager::getNameString(int index)
{
    const Entry* e = find(index);
    return e ? e->name : std::string();
}

// Lengths up to 8 get the short name, so a small field need not show a cut-off long one. copyText
// can write text[length], so the buffer needs length + 1 bytes.
void bm_paramManager::getName(int index, char* text, int length)
{
    const Entry* e = find(index);
    const char* source = "";
    if (e)
        source = length <= 8 ? e->shortName.c_str() : e->name.c_str();
    copyText(text, source, length);
}

void bm_paramManager::getLabel(int index, char* text, int length)
{
    const Entry* e = find(index);
    const char* source = "";
    if (e)
    {
        // A synced time or rate displays a note value, so its unit is left empty.
        const bool synced = isTempoSynced(index);
        if (e->type == kTypeSyncTime || e->type == kTypeSyncTimeNormalized)
            source = synced ? "" : (length >= 5 ? "msec" : "ms");
        else if (e->type == kTypeSyncRate || e->type == kTypeSyncRateNormalized)
            source = synced ? "" : "Hz";
        else
            source = e->label.c_str();
    }
    copyText(text, source, length);
}

void bm_paramManager::getDisplay(int index, char* text, int length)
{
    formatValue(index, text, getPlain(index), length);
}

// Truncates to a table index: 0.5 gives 7.5 and so 7. Position 1 gives 15, which the tables cover
// with their repeated last entry, and NaN gives 0.
int bm_paramManager::syncIndexOfNormalized(float n) const
{
    return clampToInt(static_cast<float>(kSyncSteps) * n, 0, kSyncSteps);
}

int bm_paramManager::syncIndexOfInvertedNormalized(float n) const
{
    return clampToInt(invertedSteps(n), 0, kSyncSteps);
}

// Decimals shrink as the value grows, to keep the width similar: 0.5 prints "0.500", 5 prints
// "5.00" and 50 prints "50.0". The format is chosen before rounding, so 9.999 prints "10.00", and
// negative values take the three-decimal form.
void bm_paramManager::formatMagnitude(char* scratch, int size, float v)
{
    const char* format = "%4.0f";
    if (v < 1.0f)
        format = "%3.3f";
    else if (v < 10.0f)
        format = "%4.2f";
    else if (v < 100.0f)
        format = "%4.1f";
    std::snprintf(scratch, static_cast<size_t>(size), format, static_cast<double>(v));
}

// The value is passed in instead of read from the entry, so a text can be made for a value that is
// not set. Here length is the whole buffer size including the terminator, and longer texts are
// cut.
void bm_paramManager::formatValue(int index, char* text, float plainValue, int length)
{
    const Entry* e = find(index);
    if (!e)
    {
        copyTextInto(text, "", length);
        return;
    }
    char scratch[kScratchSize] = {};
    const double plain = plainValue;
    switch (e->type)
    {
    case kTypeSwitch:
        std::snprintf(scratch, sizeof scratch, "%s", plainValue > 0.5f ? "On" : "Off");
        break;
    case kTypeSteps:
        // Clamping comes first because converting a float beyond the int range, or NaN, to int is
        // undefined.
        std::snprintf(scratch, sizeof scratch, "%4d", clampToInt(plain, -kIntTextLimit, kIntTextLimit));
        break;
    case kTypeNoteValue:
        std::snprintf(scratch, sizeof scratch, "%s",
                      syncNames[syncIndexOfNormalized(plainToNormalized(index, plainValue))]);
        break;
    case kTypeSyncTime:
        // The plain value of a synced time is already the step number, so it indexes the names
        // directly.
        if (isTempoSynced(index))
            std::snprintf(scratch, sizeof scratch, "%s", syncNames[clampToInt(plain, 0, kSyncSteps)]);
        else
            std::snprintf(scratch, sizeof scratch, "%4.0f", plain);
        break;
    case kTypeSyncRate:
    case kTypeSyncRateNormalized:
        // For kTypeSyncRate the two inversions cancel: step 3 becomes position 0.8, which inverts
        // back to 3 and shows "1/8 T". For kTypeSyncRateNormalized plain is already the position,
        // so a single inversion takes place.
        if (isTempoSynced(index))
            std::snprintf(scratch, sizeof scratch, "%s",
                          syncNames[syncIndexOfInvertedNormalized(plainToNormalized(index, plainValue))]);
        else
            formatMagnitude(scratch, sizeof scratch, plainValue);
        break;
    case kTypeSyncTimeNormalized:
        // Plain is a position for this type, so a free time must first be scaled to the range: 0.5
        // in 0 to 2000 prints "1000".
        if (isTempoSynced(index))
            std::snprintf(scratch, sizeof scratch, "%s",
                          syncNames[syncIndexOfNormalized(plainToNormalized(index, plainValue))]);
        else
            std::snprintf(scratch, sizeof scratch, "%4.0f", static_cast<double>(e->linear(plainValue)));
        break;
    case kTypeNoteNumber:
    {
        const int k = clampToInt(plain, -kNoteNumberLimit, kNoteNumberLimit);
        // The remainder of a negative number is negative in C++, so 12 is added before the second
        // modulo. Note 60 gives class 0 and octave 5 - 2, "C3"; note -1 gives class 11 and octave
        // -1 - 2, "B-3".
        const int pitchClass = (k % 12 + 12) % 12;
        std::snprintf(scratch, sizeof scratch, "%s%d", noteNames[pitchClass], floorDivide(k, 12) - 2);
        break;
    }
    case kTypeContinuous:
    case kTypeExponential:
        formatMagnitude(scratch, sizeof scratch, plainValue);
        break;
    default:
        std::snprintf(scratch, sizeof scratch, "%4.0f", plain);
        break;
    }
    copyTextInto(text, scratch, length);
}

// Shows the text a position would have without setting it. The limit of 8 includes the terminator,
// so at most seven characters appear.
void bm_paramManager::formatNormalized(int index, char* text, float n, int length)
{
    // Always 8 bytes in the original design; never more than the caller's buffer holds.
    formatValue(index, text, normalizedToPlain(index, n), std::min(length, 8));
}

// Six decimals make 0.5 "0.500000", eight characters, and copyText puts the terminator at text[8],
// so the caller's buffer needs nine bytes.
void bm_paramManager::getNormalizedText(int index, char* text)
{
    char scratch[kScratchSize] = {};
    if (find(index))
        std::snprintf(scratch, sizeof scratch, "%f", static_cast<double>(getNormalized(index)));
    copyText(text, scratch, 8);
}

void bm_paramManager::getDisplayNoSpaces(int index, char* text, int length)
{
    if (!text || length < 0)
        return;
    // No display text is longer than this; larger buffers get the same text.
    constexpr int kLongest = 255;
    const int limit = std::min(length, kLongest);
    // The extra byte is for getDisplay overrides that put the terminator at text[length].
    char display[kLongest + 1] = {};
    if (limit > 0)
        getDisplay(index, display, limit);
    // Dropping spaces turns "1/8 T" into "1/8T" and removes the padding of right-aligned numbers.
    int out = 0;
    for (int i = 0; i <= limit && display[i] != '\0'; ++i)
        if (display[i] != ' ')
            text[out++] = display[i];
    text[out] = '\0';
}

// Turns a plain value into a position. The sync flag decides how a time or rate is read: for
// kTypeSyncTime with a range of 0 to 2000, a free 500 gives 0.25, while a synced step 6 gives 6 /
// 15 = 0.4.
float bm_paramManager::plainToNormalized(int index, float v)
{
    const Entry* e = find(index);
    if (!e)
        return 0.0f;
    const bool synced = e->synced();
    const float steps = static_cast<float>(kSyncSteps);
    float n = 0.0f;
    switch (e->type)
    {
    case kTypeSwitch:
    case kTypeSyncTimeNormalized:
    case kTypeSyncRateNormalized:
        n = v;
        break;
    case kTypeExponential:
        n = e->logInverse(v);
        break;
    case kTypeNoteValue:
        n = v / steps;
        break;
    case kTypeSyncTime:
        n = synced ? v / steps : e->linearInverse(v);
        break;
    case kTypeSyncRate:
        n = synced ? 1.0f - v / steps : e->logInverse(v);
        break;
    default:
        n = e->linearInverse(v);
        break;
    }
    // Also absorbs what the logarithm yields for bad input: zero gives minus infinity and a
    // negative value gives NaN, and both become position 0.
    return clampValue(n, 0.0f, 1.0f);
}

float bm_paramManager::normalizedToPlain(int index, float n)
{
    const Entry* e = find(index);
    if (!e)
        return 0.0f;
    const bool synced = e->synced();
    const float steps = static_cast<float>(kSyncSteps);
    switch (e->type)
    {
    case kTypeSwitch:
        return n > 0.5f ? 1.0f : 0.0f;
    case kTypeExponential:
        return e->curveAt(n);
    case kTypeSteps:
    case kTypeNoteNumber:
        // Adding 0.5 and flooring rounds to the nearest step for negative values too: in -12 to
        // 12, n = 0.2 gives -7.2, then floor(-6.7) = -7.
        return std::floor(e->linear(n) + 0.5f);
    case kTypeNoteValue:
        // The factor holds n = 1 at 14.85, which floors to 14, the last distinct note value,
        // instead of the repeated entry 15.
        return std::floor(n * 0.99f * steps);
    case kTypeSyncTime:
        return synced ? std::floor(steps * n) : e->linear(n);
    case kTypeSyncRate:
        return synced ? std::floor(invertedSteps(n)) : e->curveAt(n);
    case kTypeSyncTimeNormalized:
    case kTypeSyncRateNormalized:
        // These types keep the position itself as plain and leave scaling to formatValue and
        // plainToEngine.
        return n;
    default:
        return e->linear(n);
    }
}

// The last conversion before the engine. Table indices and ranges are clamped here because
// setPlain accepts out-of-range values. A synced time comes out as a length in quarter notes
// instead of a time, so the reader must know the sync state to interpret it.
float bm_paramManager::plainToEngine(int index, float v)
{
    const Entry* e = find(index);
    if (!e)
        return 0.0f;
    const bool synced = e->synced();
    const float steps = static_cast<float>(kSyncSteps);
    switch (e->type)
    {
    case kTypePercent:
        return e->clampToRange(v) * 0.01f;
    case kTypeDecibel:
        return e->curveAt(e->linearInverse(v));
    case kTypeNoteValue:
        return tempoMultipliers[clampToInt(v, 0, kSyncSteps)];
    case kTypeSyncTime:
        // Free times are clamped too, so the engine never sees a time outside the range (or NaN).
        return synced ? tempoMultipliers[clampToInt(v, 0, kSyncSteps)] : e->clampToRange(v);
    case kTypeSyncRate:
        // A rate is the reciprocal of a length, so "1/32" at 0.125 quarter notes gives 8 per
        // quarter note. The table has no zero entry to divide by.
        return synced ? 1.0f / tempoMultipliers[clampToInt(v, 0, kSyncSteps)] : e->clampToRange(v);
    case kTypeSyncTimeNormalized:
        return synced ? tempoMultipliers[clampToInt(steps * v, 0, kSyncSteps)]
                      : e->linear(clampValue(v, 0.0f, 1.0f));
    case kTypeSyncRateNormalized:
        return synced ? 1.0f / tempoMultipliers[syncIndexOfInvertedNormalized(v)] : e->curveAt(v);
    default:
        return e->clampToRange(v);
    }
}

// Reads a typed value as a note name or a number, depending on type and sync state. A number may
// be followed by other text, so "440 Hz" reads as 440. When parsing fails, *out keeps the caller's
// value limited to the range, so it must be initialised before the call.
bool bm_paramManager::parseText(int index, const char* text, float* out)
{
    if (!out)
        return false;
    const Entry* e = find(index);
    if (!e)
    {
        *out = 0.0f;
        return false;
    }
    const bool synced = isTempoSynced(index);
    bool result = false;
    if (e->type == kTypeSwitch)
        result = false;
    else if (e->type == kTypeNoteValue || (e->type == kTypeSyncTime && synced))
        result = parseSyncName(text, out);
    else if (e->type == kTypeSyncRate && synced)
    {
        float found = 0.0f;
        result = parseSyncName(text, &found);
        if (result)
            *out = static_cast<float>(kSyncSteps - 1) - found;
    }
    else
        result = text && std::sscanf(text, "%10f", out) == 1;
    *out = e->clampToRange(*out);
    return result;
}

int bm_paramManager::getParameterCount()
{
    return count_;
}

float bm_paramManager::getEditorValue(int index)
{
    return isPlainForEditor(index) ? getPlain(index) : getNormalized(index);
}

// The default sends positions to the editor; a subclass overrides this to have getEditorValue
// return plain values for chosen parameters.
bool bm_paramManager::isPlainForEditor(int)
{
    return false;
}

void bm_paramManager::getStepNames(int index, std::vector<std::string>& names)
{
    const Entry* e = find(index);
    if (!e || e->type != kTypeSteps)
        return;
    // Clearing happens after the type check, so the caller's list survives for parameters without
    // steps. names[0] then stands for the minimum, not for step 0.
    names.clear();
    const int first = clampToInt(e->minimum, -kStepNameLimit, kStepNameLimit);
    const int last = clampToInt(e->maximum, -kStepNameLimit, kStepNameLimit);
    for (int i = first; i <= last; ++i)
        names.push_back(std::to_string(i));
}

// Records positions and returns the snapshot's place in the list, which is the number the other
// two calls expect. An unregistered index is recorded as 0 and ignored on recall.
int bm_paramManager::takeSnapshot(const std::set<int>& indices)
{
    Snapshot snapshot;
    snapshot.reserve(indices.size());
    for (int index : indices)
        snapshot.emplace_back(index, getNormalized(index));
    snapshots_.push_back(std::move(snapshot));
    return static_cast<int>(snapshots_.size()) - 1;
}

void bm_paramManager::updateSnapshot(int number)
{
    if (number < 0 || number >= static_cast<int>(snapshots_.size()))
        return;
    for (auto& recorded : snapshots_[static_cast<size_t>(number)])
        recorded.second = getNormalized(recorded.first);
}

void bm_paramManager::recallSnapshot(int number)
{
    if (number < 0 || number >= static_cast<int>(snapshots_.size()))
        return;
    // Sync flags are not part of a snapshot, so plain values are recomputed under the sync state
    // at recall time.
    for (const auto& recorded : snapshots_[static_cast<size_t>(number)])
        setNormalized(recorded.first, recorded.second);
}

// From 1000 ms on the number is in seconds: 1500 gives "1.500" and 250 gives "250". No unit is
// added, and the buffer needs length + 1 bytes.
void bm_paramManager::formatMilliseconds(char* text, float ms, int length)
{
    char scratch[kScratchSize] = {};
    if (ms >= 1000.0f)
        std::snprintf(scratch, sizeof scratch, "%4.3f", ms * 0.001);
    else
        std::snprintf(scratch, sizeof scratch, "%3.0f", static_cast<double>(ms));
    copyText(text, scratch, length);
}

bool bm_paramManager::parseSyncName(const char* text, float* out)
{
    if (!text)
        return false;
    // Room for the six source characters examined plus a terminator; anything after the sixth is
    // ignored.
    char compact[7] = {};
    int used = 0;
    for (int i = 0; i < 6 && text[i] != '\0'; ++i)
        if (text[i] != ' ')
            compact[used++] = text[i];
    for (int i = 0; i < kSyncSteps; ++i)
    {
        // The whole compacted text must match, so "1/1" is not taken for "1/16". "1/8 T" compacts
        // to "1/8T" and gives index 3; without a match *out stays untouched.
        if (std::strcmp(compact, syncParseNames[i]) == 0)
        {
            if (out)
                *out = static_cast<float>(i);
            return true;
        }
    }
    return false;
}

// length counts characters without the terminator, so the buffer must hold length + 1 bytes. A
// negative length writes nothing.
void bm_paramManager::copyText(char* text, const char* source, int length)
{
    if (!text || length < 0)
        return;
    int i = 0;
    for (; i < length && source[i] != '\0'; ++i)
        text[i] = source[i];
    text[i] = '\0';
    // The last place is terminated even when the text is shorter. Bytes between the two
    // terminators keep their old content.
    text[length] = '\0';
}

// The variant for callers whose length is the full buffer size: one byte is reserved for the
// terminator, and a size of zero or less writes nothing.
void bm_paramManager::copyTextInto(char* text, const char* source, int length)
{
    if (length > 0)
        copyText(text, source, length - 1);
}
