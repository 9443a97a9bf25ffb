// ostin-render --all-programs through the built plug-in: a WAV and a MIDI file per program,
// named by number and title, and a report line for each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/tools/TempFolder.h"
#include "tools/render/AllProgramsRender.h"

namespace {

TEST(AllProgramsRender, WritesTwoFilesAndOneLinePerProgram)
{
    TempFolder out;
    RenderOptions options;
    // Half a bar per program is enough here, since the checks look at the names, the line count
    // and the units, not at the audio.
    options.bars = 0.5;
    options.allProgramsDir = out.path().string();
    std::ostringstream report, errors;
    ASSERT_TRUE(AllProgramsRender(options, OSTIN_PLUGIN_PATH).run(report, errors)) << errors.str();

    std::istringstream lines(report.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_NE(line.find("dBFS"), std::string::npos) << line;
        EXPECT_NE(line.find("notes/bar"), std::string::npos) << line;
        ++count;
    }
    // Lines are counted in the report text, so the total holds only if each of the 43 programs
    // writes exactly one line.
    EXPECT_EQ(count, 43);
    // Searching backwards from position 0 can match only at position 0, which makes this a test
    // that the report starts with program 1.
    EXPECT_EQ(report.str().rfind("01 - Four On The Floor", 0), 0u);
    for (const char* stem : {"01-four-on-the-floor", "41-neuron-cascade", "42-init", "43-init"}) {
        EXPECT_TRUE(std::filesystem::exists(out.file(std::string(stem) + ".wav"))) << stem;
        EXPECT_TRUE(std::filesystem::exists(out.file(std::string(stem) + ".mid"))) << stem;
    }
}

TEST(AllProgramsRender, FileStemsAreSafeNames)
{
    // The number is the zero-based index plus one, and the number already in the title is not
    // repeated.
    EXPECT_EQ(AllProgramsRender::fileStem(6, "07 - Three Four Toms"), "07-three-four-toms");
    // Each run of dots, slashes, spaces or punctuation becomes one dash, and none is left at
    // either end.
    EXPECT_EQ(AllProgramsRender::fileStem(0, "../a/b  c!"), "01-a-b-c");
    EXPECT_EQ(AllProgramsRender::fileStem(42, ""), "43");
}

}  // namespace
