// ostin-scenes and ostin-scenes-compare run as programs on the built plug-in: a dump of it holds
// every scene, two dumps are identical, and a changed dump is reported where it changed.
#include "tests/tools/ProgramRun.h"
#include "tests/tools/TempFolder.h"
#include "tools/scenes/SceneReader.h"
#include "tools/scenes/SceneWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Starts the two command-line programs and judges them by exit code, printed output and the files
// they leave. The fixture keeps one temporary folder for the whole suite and fills it on demand,
// so tests in a process that ask for the same dump name share it. One test walks a dump record by
// record, two pass dumps to the comparer, and the last makes do with a one-record scene file. The
// program's own output goes into the failure message when an exit code is wrong.
std::string describe(const ProgramRun& run)
{
    return "exit " + std::to_string(run.exitCode) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// Each test process makes only the dumps its test reads: they are about 600 MB each.
class SceneCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder = new TempFolder; }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static std::string dumped(const std::string& name)
    {
        const std::string path = folder->file(name).string();
        // An existing file stands for a finished dump, so "one.scenes" is rendered once however
        // many tests of the process read it.
        if (!std::filesystem::exists(path)) {
            const ProgramRun run = runProgram(OSTIN_SCENES_PATH, {OSTIN_PLUGIN_PATH, path});
            // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning
            // void. The path is returned even after a failed run.
            EXPECT_TRUE(run.exitedWith(0)) << describe(run);
        }
        return path;
    }
    static ProgramRun compare(const std::string& a, const std::string& b, const std::vector<std::string>& options = {})
    {
        // The two scene files come first and the options after them, the order the argument cases
        // further down use too.
        std::vector<std::string> arguments = {a, b};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runProgram(OSTIN_SCENES_COMPARE_PATH, arguments);
    }
    static TempFolder* folder;
};

TempFolder* SceneCommandTest::folder = nullptr;

TEST_F(SceneCommandTest, ADumpHoldsEveryProgramAndEveryRenderOnAllOutputs)
{
    SceneReader reader;
    ASSERT_TRUE(reader.open(dumped("one.scenes")));
    std::set<std::string> keys;
    SceneRecord record;
    std::size_t renderedSamples = 0;
    while (reader.next(record)) {
        keys.insert(record.key);
        if (record.kind == SceneKind::Samples)
            renderedSamples += record.sampleCount();
    }
    // next() answers false both at the end and on damage; only an empty error shows that the whole
    // dump was read.
    EXPECT_EQ(reader.error(), "");
    for (const char* key : {"identity", "output pins", "program names", "program 00/name", "program 42/program chunk",
                            "program 42/parameter 182", "bank chunk", "sweep/parameter 182", "restored/bank chunk",
                            "render/program 00/midi", "render/program 42/output 15", "render/keys/output 15",
                            "render/own clock/midi", "render/96 kHz/output 0", "render/48 kHz in 7/8/output 15"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // Programs count from 00 to 42, so a key for 43 would mean one too many. The bound below takes
    // two bars as 8 beats of 0.5 s, which is 4 s: 43 * 16 * 4 * 44100 = 121363200 samples.
    EXPECT_EQ(keys.count("program 43/name"), 0u);
    // 43 programs of two bars at 120 bpm on 16 outputs, and more.
    EXPECT_GT(renderedSamples, 43u * 16u * 4u * 44100u);
}

TEST_F(SceneCommandTest, TwoDumpsOfOneBuildAreIdentical)
{
    const ProgramRun run = compare(dumped("one.scenes"), dumped("two.scenes"), {"--exact"});
    EXPECT_TRUE(run.exitedWith(0)) << describe(run);
    // The newlines on both sides make the word match only as a line of its own.
    EXPECT_NE(run.out.find("\nidentical\n"), std::string::npos) << run.out;
}

// The last sample of the file moved by 2^-19: reported by name and measured in dBFS.
TEST_F(SceneCommandTest, AChangedSampleIsFoundAndMeasured)
{
    std::vector<char> bytes;
    {
        std::ifstream in(dumped("one.scenes"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The last record is the last output of the last scene.
    char* lastSample = bytes.data() + bytes.size() - sizeof(float);
    float was = 0.0f;
    // Copied through memcpy because a char buffer promises no alignment for a float.
    std::memcpy(&was, lastSample, sizeof was);
    const float now = was + 0x1p-19f;
    std::memcpy(lastSample, &now, sizeof now);
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the comparer opens it.
    std::ofstream(folder->file("changed.scenes"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    char dbfs[32];
    // Measured from the two stored floats, since the addition may have rounded. An exact step of
    // 2^-19 gives 20 * log10(2^-19), about -114.4 dBFS.
    std::snprintf(dbfs, sizeof dbfs, "%.1f dBFS", 20.0 * std::log10(std::fabs(double{now} - double{was})));

    struct Case {
        std::vector<std::string> options;
        int exit;
    };
    // About -114.4 dBFS lies below the -100 tolerance, so that run exits 0, while the exact and
    // default runs exit 1. The difference must be printed in all three.
    for (const Case& c : {Case{{"--exact"}, 1}, Case{{}, 1}, Case{{"--tolerance-dbfs=-100"}, 0}}) {
        const ProgramRun run = compare(dumped("one.scenes"), folder->file("changed.scenes").string(), c.options);
        EXPECT_TRUE(run.exitedWith(c.exit)) << describe(run);
        EXPECT_NE(run.out.find(std::string("largest audio difference: ") + dbfs + " at render/48 kHz in 7/8/output 15"),
                  std::string::npos) << run.out;
        EXPECT_NE(run.out.find("first difference: render/48 kHz in 7/8/output 15: sample"), std::string::npos)
            << run.out;
    }
}

TEST_F(SceneCommandTest, BadArgumentsAndFilesAreRefused)
{
    SceneWriter small;
    ASSERT_TRUE(small.open(folder->file("small.scenes").string()));
    small.text("identity", "x");
    ASSERT_TRUE(small.close());
    const std::string scenes = folder->file("small.scenes").string();
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        int exit;
    };
    // For the comparer 1 already means "different", so unusable input has to give 2. The dumper
    // gives 2 for missing arguments and 1 when the plug-in or the output file cannot be opened.
    // The last case passes the same small file unharmed, which shows that the refusals before it
    // come from what each case changed.
    const Case cases[] = {
        {OSTIN_SCENES_PATH, {}, 2},
        {OSTIN_SCENES_PATH, {"/nonexistent/Ostin.so", folder->file("x.scenes").string()}, 1},
        {OSTIN_SCENES_PATH, {OSTIN_PLUGIN_PATH, folder->file("missing/x.scenes").string()}, 1},
        {OSTIN_SCENES_COMPARE_PATH, {scenes}, 2},
        {OSTIN_SCENES_COMPARE_PATH, {scenes, folder->file("none.scenes").string()}, 2},
        {OSTIN_SCENES_COMPARE_PATH, {scenes, OSTIN_PLUGIN_PATH}, 2},
        {OSTIN_SCENES_COMPARE_PATH, {scenes, scenes, "--tolerance-dbfs=loud"}, 2},
        {OSTIN_SCENES_COMPARE_PATH, {scenes, scenes, "--exact"}, 0},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.program, c.arguments);
        EXPECT_TRUE(run.exitedWith(c.exit)) << c.program << " " << c.arguments.size() << " arguments: " << describe(run);
    }
}

}  // namespace
