// Compares two scene files record by record: texts and bytes exactly, samples by their largest
// difference.
#include "tools/scenes/SceneComparison.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/scenes/SceneReader.h"

namespace {

// Walks two scene files in step and gathers counts, the largest sample difference and the first
// differing pairs in one SceneComparison. ofFiles() takes a record from each reader per turn and
// hands the pair to compare(), which passes over equal payloads, sends sample runs of equal length
// to compareSamples() and describes other differences as text. The walk ends at the first pair
// whose keys or kinds disagree, because later pairs could no longer be matched up. The verdict
// functions work from the totals gathered by then.
std::string sampleText(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string byteText(uint8_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// The first line where two texts part, quoted: "line 3: \"a\" vs \"b\"".
std::string textDifference(const std::string& a, const std::string& b)
{
    std::size_t start = 0;
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (a[i] == '\n') {
            start = i + 1;
            ++line;
        }
    }
    const auto lineOf = [start](const std::string& text) {
        const std::size_t end = text.find('\n', start);
        return start <= text.size() ? text.substr(start, end == std::string::npos ? end : end - start) : std::string();
    };
    return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" vs \"" + lineOf(b) + "\"";
}

std::string bytesDifference(const SceneRecord& a, const SceneRecord& b)
{
    if (a.payload.size() != b.payload.size())
        return std::to_string(a.payload.size()) + " bytes vs " + std::to_string(b.payload.size());
    // Needs no bound: the sizes are equal here and compare() calls this for unequal payloads, so
    // some byte differs.
    std::size_t i = 0;
    while (a.payload[i] == b.payload[i])
        ++i;
    return "byte " + std::to_string(i) + " of " + std::to_string(a.payload.size()) + ": " + byteText(a.payload[i]) +
           " vs " + byteText(b.payload[i]);
}

const char* kindName(SceneKind kind)
{
    switch (kind) {
    case SceneKind::Text: return "text";
    case SceneKind::Bytes: return "bytes";
    case SceneKind::Samples: return "samples";
    }
    return "unknown";
}

}  // namespace

bool SceneComparison::withinDecibels(double toleranceDbfs) const
{
    // Sample records of unequal length count among the non-sample differences, so no tolerance
    // lets them pass.
    return !outOfStep && readError.empty() && differingNonSampleRecords() == 0 && !nonFiniteDiffers_ &&
           largestDifferenceDbfs() <= toleranceDbfs;
}

double SceneComparison::largestDifferenceDbfs() const
{
    if (nonFiniteDiffers_)
        return std::numeric_limits<double>::infinity();
    // Keeps a difference of 0 away from log10().
    if (largestSampleDifference <= 0.0)
        return -std::numeric_limits<double>::infinity();
    // A difference of 0.001 gives -60 dBFS, and 0.000001 gives -120.
    return 20.0 * std::log10(largestSampleDifference);
}

void SceneComparison::compare(const SceneRecord& a, const SceneRecord& b)
{
    ++records;
    if (a.key != b.key || a.kind != b.kind) {
        outOfStep = true;
        ++differingRecords;
        noteFirst(a.key, std::string("out of step with ") + kindName(b.kind) + " \"" + b.key + "\"");
        return;
    }
    if (a.payload == b.payload)
        return;
    // Equal sizes make each index valid on both sides; runs of different length are reported by
    // their byte counts instead.
    if (a.kind == SceneKind::Samples && a.payload.size() == b.payload.size()) {
        compareSamples(a, b);
        return;
    }
    ++differingRecords;
    noteFirst(a.key, a.kind == SceneKind::Text ? textDifference(a.text(), b.text()) : bytesDifference(a, b));
}

// Counts samples whose bits differ; a non-finite sample on either side that differs counts as
// an unbounded difference.
void SceneComparison::compareSamples(const SceneRecord& a, const SceneRecord& b)
{
    ++differingRecords;
    ++differingSampleRecords_;
    int64_t firstIndex = -1;
    for (std::size_t i = 0; i < a.sampleCount(); ++i) {
        // Compares bits, not values: a NaN equals itself when its bits match, while 0.0 and -0.0
        // differ.
        if (a.sampleBits(i) == b.sampleBits(i))
            continue;
        ++differingSamples;
        if (firstIndex < 0)
            firstIndex = static_cast<int64_t>(i);
        const float x = a.sample(i);
        const float y = b.sample(i);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            nonFiniteDiffers_ = true;
            continue;
        }
        // In double, the difference of two finite floats cannot overflow to infinity.
        const double difference = std::fabs(static_cast<double>(x) - static_cast<double>(y));
        // The first finite difference is taken whatever its size; after that only a larger one
        // replaces it, so a tie keeps the earliest place across all records.
        if (largestIndex < 0 || difference > largestSampleDifference) {
            largestSampleDifference = difference;
            largestKey = a.key;
            largestIndex = static_cast<int64_t>(i);
        }
    }
    // The payloads differ and hold whole samples, so the loop has found an index and the cast
    // never sees -1.
    const auto at = static_cast<std::size_t>(firstIndex);
    noteFirst(a.key, "sample " + std::to_string(firstIndex) + ": " + sampleText(a.sample(at)) + " vs " +
                         sampleText(b.sample(at)));
}

void SceneComparison::noteFirst(const std::string& key, const std::string& difference)
{
    if (listed.size() < kListed)
        listed.push_back(key + ": " + difference);
    if (!firstKey.empty())
        return;
    firstKey = key;
    firstDifference = difference;
}

SceneComparison SceneComparison::ofFiles(SceneReader& a, SceneReader& b)
{
    SceneComparison result;
    SceneRecord left;
    SceneRecord right;
    while (!result.outOfStep) {
        const bool hasLeft = a.next(left);
        const bool hasRight = b.next(right);
        // Has to come before the end-of-file tests, since next() returns false for a damaged
        // record too and that would pass for a file that ends early.
        if (!a.error().empty() || !b.error().empty()) {
            result.readError = !a.error().empty() ? a.error() : b.error();
            break;
        }
        // The leftover record has no partner and enters no count; outOfStep alone makes the
        // verdict fail.
        if (hasLeft != hasRight) {
            result.outOfStep = true;
            result.noteFirst(hasLeft ? left.key : right.key,
                             std::string("only in ") + (hasLeft ? a.path() : b.path()));
            break;
        }
        if (!hasLeft)
            break;
        result.compare(left, right);
    }
    return result;
}
