// Compares two scene files record by record: texts and bytes exactly, samples by their largest
// difference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/scenes/SceneRecord.h"

class SceneReader;

struct SceneComparison {
    int64_t records = 0;          // pairs compared
    int64_t differingRecords = 0;
    int64_t differingSamples = 0;
    // Where the first pair differs (empty when none does) and how.
    std::string firstKey;
    std::string firstDifference;
    // The first kListed differing pairs, "key: how", in file order.
    static constexpr std::size_t kListed = 40;
    std::vector<std::string> listed;
    // The largest |a - b| over all samples, and where it is; 0 when every sample has the same bits.
    double largestSampleDifference = 0.0;
    std::string largestKey;
    int64_t largestIndex = -1;
    bool outOfStep = false;  // the files hold different records, or one ends early
    std::string readError;

    bool identical() const { return !outOfStep && readError.empty() && differingRecords == 0; }
    // Everything but samples identical, and no sample further apart than the tolerance.
    bool withinDecibels(double toleranceDbfs) const;
    // The largest difference in dBFS (full scale 1.0); minus infinity when there is none.
    double largestDifferenceDbfs() const;
    int64_t differingNonSampleRecords() const { return differingRecords - differingSampleRecords_; }

    void compare(const SceneRecord& a, const SceneRecord& b);
    static SceneComparison ofFiles(SceneReader& a, SceneReader& b);

private:
    void compareSamples(const SceneRecord& a, const SceneRecord& b);
    void noteFirst(const std::string& key, const std::string& difference);

    int64_t differingSampleRecords_ = 0;
    bool nonFiniteDiffers_ = false;
};
