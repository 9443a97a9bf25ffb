// ostin-scenes-compare: compares two scene files and prints how far apart they are; exits 0 when
// every text and byte matches and no sample differs by more than the tolerance.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/scenes/SceneComparison.h"
#include "tools/scenes/SceneReader.h"

namespace {

// Turns the outcome of a comparison into printed lines and an exit status: 0 for a pass, 1 for a
// difference, 2 for bad arguments or a file that does not open. The tolerance starts at the
// default and an optional third argument replaces it. Both readers have to be open before the
// comparison pulls records from them; a read error met after that is printed with the totals and
// ends in status 1.
constexpr double kDefaultToleranceDbfs = -120.0;

std::string decibels(double dbfs)
{
    // The sign tells the infinities apart: largestDifferenceDbfs() gives the positive one as soon
    // as a differing sample is not finite.
    if (std::isinf(dbfs))
        return dbfs < 0.0 ? "none (every sample has the same bits)" : "unbounded (a non-finite sample differs)";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", dbfs);
    return text;
}

void report(const SceneComparison& c, double tolerance)
{
    std::printf("records compared: %lld, differing: %lld (samples differing: %lld)\n",
                static_cast<long long>(c.records), static_cast<long long>(c.differingRecords),
                static_cast<long long>(c.differingSamples));
    std::printf("largest audio difference: %s", decibels(c.largestDifferenceDbfs()).c_str());
    // compareSamples() stores a place even for a difference of 0, as between 0.0 and -0.0, so the
    // index alone does not justify printing one.
    if (c.largestIndex >= 0 && c.largestSampleDifference > 0.0)
        std::printf(" at %s, sample %lld", c.largestKey.c_str(), static_cast<long long>(c.largestIndex));
    if (std::isinf(tolerance))
        std::printf(" (required: the same bits)\n");
    else
        std::printf(" (tolerance %s)\n", decibels(tolerance).c_str());
    if (!c.firstKey.empty())
        std::printf("first difference: %s: %s\n", c.firstKey.c_str(), c.firstDifference.c_str());
    // Starts at 1 because noteFirst() puts the first difference into the list as well.
    for (std::size_t i = 1; i < c.listed.size(); ++i)
        std::printf("  then %s\n", c.listed[i].c_str());
    if (!c.readError.empty())
        std::printf("read error: %s\n", c.readError.c_str());
}

bool parseTolerance(const char* option, double& tolerance)
{
    if (std::strcmp(option, "--exact") == 0) {
        tolerance = -HUGE_VAL;
        return true;
    }
    const char* prefix = "--tolerance-dbfs=";
    if (std::strncmp(option, prefix, std::strlen(prefix)) != 0)
        return false;
    char* end = nullptr;
    tolerance = std::strtod(option + std::strlen(prefix), &end);
    // The number has to be there and has to fill the rest of the option: "-90" passes, while an
    // empty value or "-90x" is refused.
    return end != option + std::strlen(prefix) && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    double tolerance = kDefaultToleranceDbfs;
    if ((argc != 3 && argc != 4) || (argc == 4 && !parseTolerance(argv[3], tolerance))) {
        std::fprintf(stderr, "usage: ostin-scenes-compare A B [--exact | --tolerance-dbfs=DB]\n");
        return 2;
    }
    SceneReader a;
    SceneReader b;
    if (!a.open(argv[1]) || !b.open(argv[2])) {
        std::fprintf(stderr, "ostin-scenes-compare: %s\n", (!a.error().empty() ? a.error() : b.error()).c_str());
        return 2;
    }
    const SceneComparison comparison = SceneComparison::ofFiles(a, b);
    report(comparison, tolerance);
    const bool pass = comparison.identical() || comparison.withinDecibels(tolerance);
    std::printf("%s\n", comparison.identical() ? "identical" : pass ? "equal within the tolerance" : "DIFFERENT");
    return pass ? 0 : 1;
}
