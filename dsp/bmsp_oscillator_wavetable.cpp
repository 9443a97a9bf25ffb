// Oscillator playing one stored cycle with linear interpolation and a per-sample offset in Hz.
#include "dsp/bmsp_oscillator_wavetable.h"

#include <algorithm>
#include <array>
#include <new>

#include "dsp/bmsp_numeric.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = 3.1415926535897932384626433832795;

// The last point repeats the first (the guard point).
using SineTable = std::array<float, bmsp_oscillator_wavetable::kDefaultTableSize + 1>;

// The table is built on the first call and then stays at one address, so oscillators can hold a
// plain pointer to it without owning it.
const SineTable& sharedSine() {
    static const SineTable table = [] {
        SineTable points{};
        for (int i = 0; i < bmsp_oscillator_wavetable::kDefaultTableSize; ++i)
            points[i] = static_cast<float>(std::sin(kTwoPi * i / bmsp_oscillator_wavetable::kDefaultTableSize));
        points.back() = points[0];
        return points;
    }();
    return table;
}

// n points and the guard point, all 0.
std::unique_ptr<float[]> zeroTable(int n) {
    // A failed allocation gives null instead of throwing; the callers test for it before they
    // change any member, so the old table and size stay in use.
    std::unique_ptr<float[]> points(new (std::nothrow) float[n + 1]);
    if (points) std::fill(points.get(), points.get() + n + 1, 0.0f);
    return points;
}

// Point i of the additive recipes; float sums, angles in double.
float recipePoint(int type, float parameter, int harmonics, double w) {
    float sum = 0.0f;
    switch (type) {
    case 0:
        return static_cast<float>(std::sin(w));
    case 4:
        for (int j = 1; j <= harmonics; ++j) sum += static_cast<float>(std::sin(j * w) / j);
        return sum;
    // The parameter acts as a percentage: at 50 the factor sin(j * pi / 2) is 0 for every even j,
    // which leaves the odd harmonics.
    case 5:
        for (int j = 1; j <= harmonics; ++j)
            sum += static_cast<float>(std::sin(j * kPi * parameter * 0.01) / j * std::sin(j * w));
        return sum;
    case 6:
        // The product is taken in double because j can reach 524288 in the largest table, where j
        // * j would overflow an int.
        for (int j = 1; j <= harmonics; j += 2) sum += static_cast<float>(std::sin(j * w) / (double(j) * j));
        return sum;
    case 7:
        return static_cast<float>(std::sin(w) + std::sin(3.0 * w) / 9.0);
    // Only type 8 arrives here, since buildTable turns away whatever isRecipe does not list.
    default:
        return static_cast<float>(std::sin(w) + 0.058884 * std::sin(3.0 * w) + 0.011749 * std::sin(5.0 * w) +
                                  0.004169 * std::sin(6.0 * w) + 0.010471 * std::sin(7.0 * w) +
                                  0.003311 * std::sin(8.0 * w) + 0.004169 * std::sin(10.0 * w));
    }
}

bool isRecipe(int type) { return type == 0 || (type >= 4 && type <= 8); }

} // namespace

bmsp_oscillator_wavetable::bmsp_oscillator_wavetable() : table(sharedSine().data()) { updateIncrements(); }

bmsp_oscillator_wavetable::bmsp_oscillator_wavetable(bmsp_oscillator_wavetable&& other) noexcept
    : bmsp_oscillator(other) {
    takeFrom(other);
}

bmsp_oscillator_wavetable& bmsp_oscillator_wavetable::operator=(bmsp_oscillator_wavetable&& other) noexcept {
    // Without this test a self-move would end in useSharedSine and lose the table.
    if (this != &other) {
        bmsp_oscillator::operator=(other);
        takeFrom(other);
    }
    return *this;
}

void bmsp_oscillator_wavetable::takeFrom(bmsp_oscillator_wavetable& other) {
    fraction = other.fraction;
    frequency = other.frequency;
    tableSize = other.tableSize;
    mask = other.mask;
    tableLength = other.tableLength;
    // The plain pointer stays valid when ownership moves on the next line, because the array
    // itself keeps its address.
    table = other.table;
    ownedTable = std::move(other.ownedTable);
    tableOwner = other.tableOwner;
    guarded = other.guarded;
    phase = other.phase;
    increment = other.increment;
    hzToIncrement = other.hzToIncrement;
    // The source still points at the array that now belongs to this object, so it has to be given
    // another table. It keeps its frequency and phase.
    other.useSharedSine();
}

void bmsp_oscillator_wavetable::useSharedSine() {
    ownedTable.reset();
    table = sharedSine().data();
    // True for the shared sine as well: the flag only rules out a caller's array, so writableTable
    // compares pointers instead of relying on it.
    tableOwner = true;
    guarded = true;
    tableSize = kDefaultTableSize;
    mask = kDefaultTableSize - 1;
    tableLength = static_cast<float>(kDefaultTableSize);
    updateIncrements();
}

void bmsp_oscillator_wavetable::setSampleRate(float rate) {
    if (applySampleRate(rate)) updateIncrements();
}

void bmsp_oscillator_wavetable::updateIncrements() {
    // Both values count table points per sample, so they depend on table size and sample rate:
    // with 4096 points at 48000 Hz, 1 Hz is about 0.0853 points and 440 Hz about 37.55.
    hzToIncrement = static_cast<float>(tableSize) / sampleRate;
    increment = frequency * static_cast<float>(tableSize) / sampleRate;
}

void bmsp_oscillator_wavetable::setFrequency(float hz) {
    if (!bmsp::isFinite(hz)) return;
    frequency = hz < 0.0f ? 0.0f : hz;
    increment = static_cast<float>(tableSize) * frequency * samplePeriod;
}

void bmsp_oscillator_wavetable::setNote(float n) {
    // Twelve notes double the frequency, so note 81 gives 880 Hz. A NaN note is refused by
    // setFrequency.
    setFrequency(static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(n) - 69.0) / 12.0)));
}

void bmsp_oscillator_wavetable::buildTable(int type, float parameter, int harmonics) {
    if (!isRecipe(type)) return;
    // The points go into a new array, so a shared or attached table is never written and the old
    // one survives a failed allocation.
    std::unique_ptr<float[]> points(new (std::nothrow) float[tableSize + 1]);
    if (!points) return;
    // A cycle of tableSize points cannot represent harmonics above half that number. A negative
    // count becomes 0, which makes types 4, 5 and 6 silent.
    const int limit = std::clamp(harmonics, 0, tableSize / 2);
    for (int i = 0; i < tableSize; ++i) points[i] = recipePoint(type, parameter, limit, kTwoPi * i / tableSize);
    adopt(std::move(points));
}

void bmsp_oscillator_wavetable::loadTable(const float* source) {
    if (source == nullptr) return;
    float* points = writableTable();
    if (points == nullptr) return;
    std::copy(source, source + tableSize, points);
    // The guard point has to follow the new data; the one set by writableTable still repeats the
    // old first point.
    points[tableSize] = points[0];
}

void bmsp_oscillator_wavetable::setTable(const float* pointer) {
    if (pointer == nullptr) return;
    ownedTable.reset();
    table = pointer;
    tableOwner = false;
    // The caller's array ends after tableSize points, so the neighbour of the last point must be
    // found by wrapping the index (4095 to 0 in a table of 4096), not by reading one further.
    guarded = false;
}

void bmsp_oscillator_wavetable::setTableSize(int n) {
    // Positions are wrapped with AND n - 1, which works only for powers of two. Asking for the
    // current size returns here and keeps the table's contents.
    if (!bmsp::isPowerOfTwo(n) || n > kMaxTableSize || n == tableSize) return;
    std::unique_ptr<float[]> points = zeroTable(n);
    if (!points) return;
    // The size is set before adopt, which uses it to place the guard point. The phase is not
    // rescaled; the next step wraps it into the new table.
    tableSize = n;
    mask = n - 1;
    tableLength = static_cast<float>(n);
    adopt(std::move(points));
    updateIncrements();
}

void bmsp_oscillator_wavetable::buildFromHarmonics(int count, const float* amplitudes) {
    if (amplitudes == nullptr || count < 0) return;
    std::unique_ptr<float[]> points = zeroTable(tableSize);
    if (!points) return;
    // With count 0 the loop does not run and the table stays silent.
    for (int h = 1; h <= count; ++h) {
        for (int j = 0; j < tableSize; ++j) {
            const float angle = static_cast<float>(h * kTwoPi * j / tableSize);
            points[j] += amplitudes[h - 1] * std::sin(angle);
        }
    }
    adopt(std::move(points));
}

void bmsp_oscillator_wavetable::setPhase(float p) {
    // The value is stored as given, even outside the table; the next step reduces it.
    if (bmsp::isFinite(p)) phase = p;
}

float* bmsp_oscillator_wavetable::writableTable() {
    // The shared sine and an attached array both fail this test, so their points are copied before
    // anyone writes.
    if (!ownedTable || table != ownedTable.get()) {
        std::unique_ptr<float[]> copy(new (std::nothrow) float[tableSize + 1]);
        if (!copy) return nullptr;
        std::copy(table, table + tableSize, copy.get());
        adopt(std::move(copy));
    }
    return ownedTable.get();
}

// points holds tableSize + 1 floats.
void bmsp_oscillator_wavetable::adopt(std::unique_ptr<float[]> points) {
    points[tableSize] = points[0];
    // This frees the previous owned table, so anything needed from it must already have been
    // copied, and table must be pointed at the new array straight after.
    ownedTable = std::move(points);
    table = ownedTable.get();
    tableOwner = true;
    guarded = true;
}
