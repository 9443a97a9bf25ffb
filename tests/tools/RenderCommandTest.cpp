// ostin-render end to end: the built program renders the built plug-in into real files.
#include "tests/tools/MidiFileReader.h"
#include "tests/tools/ProgramRun.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/WavReader.h"
#include "tools/host/SimulatedTransport.h"
#include "tools/host/TestHost.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Puts the built plug-in first on the command line, so a test lists just the options it is about.
// The arguments reach the program one by one, so a value with a space, such as "V0 Thres=0", needs
// no quoting.
ProgramRun render(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {"--plugin", OSTIN_PLUGIN_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runProgram(OSTIN_RENDER_PATH, all);
}

// Text for a failed check. The exit code means something only if the program exited, so the signal
// is printed beside it, and both streams follow because the reason may be on either.
std::string describe(const ProgramRun& run)
{
    return "exit " + std::to_string(run.exitCode) + ", signal " + std::to_string(run.signal) + "\nstdout:\n" +
           run.out + "stderr:\n" + run.err;
}

// One command line with what its files must hold. The expected values are written out, not
// computed, so a slip in a length formula cannot hide in both the program and the test.
struct LengthCase {
    std::vector<std::string> arguments;
    int channels;
    // The cases at 44100 pass no --sample-rate, so they also pin the rate the program falls back
    // to.
    int sampleRate;
    // Rounded to the nearest frame: one bar at 97 bpm and 44100 Hz is 4 * 60 / 97 * 44100 =
    // 109113.40, so 109113. A loop or a stop bar does not shorten the render: the last case stops
    // after one bar and still has two bars of frames.
    long long frames;
    // The sample format as libsndfile names it; float is expected unless the case asks for
    // --pcm24.
    int subtype;
    double tempo;  // of the MIDI file
};

// One bar is 4 quarters in 4/4 and 3 in 6/8; at 97 bpm a bar is 118762.89 samples at 48 kHz.
const LengthCase kLengthCases[] = {
    {{"--bars", "1"}, 2, 44100, 88200, SF_FORMAT_FLOAT, 120},
    {{"--bars", "1", "--all-outputs", "--sample-rate", "48000", "--tempo", "97"}, 16, 48000, 118763, SF_FORMAT_FLOAT, 97},
    {{"--bars", "1", "--time-sig", "6/8", "--tempo", "90", "--pcm24"}, 2, 44100, 88200, SF_FORMAT_PCM_24, 90},
    {{"--bars", "1", "--clock", "internal", "--tempo", "97", "--block", "100"}, 2, 44100, 109113, SF_FORMAT_FLOAT, 97},
    {{"--seconds", "0.5", "--loop", "1:2", "--block", "333", "--tempo", "480"}, 2, 44100, 22050, SF_FORMAT_FLOAT, 480},
    {{"--bars", "2", "--start-bar", "3", "--stop-at-bar", "4", "--block", "1"}, 2, 22050, 88200, SF_FORMAT_FLOAT, 120},
};

TEST(RenderCommand, WritesAWavOfTheRequestedLengthAndLayoutAndAValidMidiFile)
{
    for (const LengthCase& c : kLengthCases) {
        // A new folder for each case, so a file left by an earlier case cannot pass for this
        // one's.
        TempFolder folder;
        std::vector<std::string> arguments = c.arguments;
        const fs::path wavPath = folder.file("out.wav");
        const fs::path midiPath = folder.file("out.mid");
        arguments.insert(arguments.end(), {"--out", wavPath.string(), "--midi-out", midiPath.string()});
        // The 48000 case names its rate in the table and 44100 is the fallback, so this adds the
        // option for the 22050 case alone.
        if (c.sampleRate != 44100 && c.sampleRate != 48000) {
            arguments.insert(arguments.end(), {"--sample-rate", std::to_string(c.sampleRate)});
        }
        // Taken from the table's arguments and not from the extended list, which keeps the
        // temporary paths out of the messages.
        const std::string label = ::testing::PrintToString(c.arguments);
        const ProgramRun run = render(arguments);
        // A failed ASSERT leaves the whole test, so the later cases do not run; without a good
        // exit the files below mean nothing.
        ASSERT_TRUE(run.exitedWith(0)) << label << "\n" << describe(run);

        const WavContents wav = readWav(wavPath);
        ASSERT_TRUE(wav.valid) << label;
        EXPECT_EQ(wav.channels, c.channels) << label;
        EXPECT_EQ(wav.sampleRate, c.sampleRate) << label;
        EXPECT_EQ(wav.frames, c.frames) << label;
        // The whole format value is compared, so another container fails here as well as another
        // sample type.
        EXPECT_EQ(wav.format, SF_FORMAT_WAV | c.subtype) << label;
        // Counted first and checked once, so a silent channel of NaN gives one failure and not
        // thousands. Integer samples cannot hold NaN, so for --pcm24 this check cannot fail.
        size_t unwritten = 0;
        for (float sample : wav.samples) {
            unwritten += std::isfinite(sample) ? 0 : 1;
        }
        EXPECT_EQ(unwritten, 0u) << label << ": samples the plug-in left unwritten or made NaN";

        const MidiFileContents midi = readMidiFile(midiPath);
        ASSERT_TRUE(midi.valid) << label << ": " << midi.error;
        EXPECT_EQ(midi.format, 0);
        EXPECT_EQ(midi.trackCount, 1);
        // A MIDI file stores tempo as whole microseconds per quarter: 97 bpm is 618556.70, stored
        // as 618557, and 120 bpm is 500000.
        EXPECT_EQ(midi.tempoMicros(), static_cast<uint32_t>(std::lround(60.0e6 / c.tempo))) << label;
        EXPECT_NE(run.out.find(std::to_string(c.frames) + " frames"), std::string::npos) << label << "\n" << run.out;
    }
}

// The same render done here through the test host, to know what the plug-in sends.
std::vector<RecordedMidiEvent> renderHere(bool internalClock, double tempo, double sampleRate, int64_t frames)
{
    TestHost host;
    // Set before the load, so the rate is in place from the first moment the plug-in can ask for
    // it.
    host.answers().sampleRate = sampleRate;
    if (!host.load(OSTIN_PLUGIN_PATH)) {
        // The fatal ASSERT macros cannot be used in a function that returns a value, so the
        // failure is recorded and an empty list goes back to the caller.
        ADD_FAILURE() << host.error();
        return {};
    }
    host.open();
    host.setParameter(180, internalClock ? 1.0f : 0.0f);
    if (internalClock) {
        host.setParameter(181, 1.0f);
        // Parameters take 0 to 1, so the tempo is scaled by the width of its range: 97 bpm becomes
        // 77 / 220 = 0.35.
        host.setParameter(179, static_cast<float>((tempo - 20.0) / 220.0));  // Tempo spans 20 to 240 bpm
    }
    SimulatedTransport transport(sampleRate, tempo);
    // With the internal clock the transport is not started, so the notes must come from the
    // plug-in's own clock and not from a moving host position.
    if (!internalClock) {
        transport.play(0.0);
    }
    for (int64_t done = 0; done < frames; done += 512) {
        // The last block is cut so the render ends on the requested frame: 218227 frames make 426
        // blocks of 512 and one of 115.
        const int32_t block = static_cast<int32_t>(std::min<int64_t>(512, frames - done));
        // The order matters: the time info describes the first sample of the block about to be
        // processed, and the transport moves on only after it. Advancing first would shift the
        // notes by a block.
        host.setTimeInfo(transport.timeInfo());
        host.process(block);
        transport.advance(block);
    }
    return host.midiOut();
}

// Renders the same two bars twice, once with the program and once in this process by renderHere(),
// and compares the file with the recorded events one by one. This relies on the plug-in sending
// the same notes for the same settings.
TEST(RenderCommand, MidiFileHoldsTheNotesThePluginSentAtTheirTicks)
{
    // Both clocks run at 120 bpm, where a quarter is a whole number of samples, and at 97 bpm,
    // where it is not (29690.72 at 48 kHz), so rounding to ticks is tested too.
    const struct {
        bool internalClock;
        double tempo;
        double sampleRate;
    } cases[] = {{false, 120, 44100}, {false, 97, 48000}, {true, 97, 44100}, {true, 120, 48000}};
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path midiPath = folder.file("notes.mid");
        const std::string tempo = std::to_string(static_cast<int>(c.tempo));
        const ProgramRun run = render({"--bars", "2", "--tempo", tempo, "--sample-rate",
                                       std::to_string(static_cast<int>(c.sampleRate)), "--clock",
                                       c.internalClock ? "internal" : "host", "--midi-out", midiPath.string()});
        ASSERT_TRUE(run.exitedWith(0)) << describe(run);
        // Two bars of 4/4 are 8 quarters. The length must match the program's own, or one side
        // could hold events the other has not reached: at 97 bpm and 48 kHz it is 237525.77,
        // rounded to 237526.
        const int64_t frames = std::llround(8 * 60.0 / c.tempo * c.sampleRate);
        const std::vector<RecordedMidiEvent> sent = renderHere(c.internalClock, c.tempo, c.sampleRate, frames);

        const MidiFileContents file = readMidiFile(midiPath);
        ASSERT_TRUE(file.valid) << file.error;
        const std::vector<MidiFileMessage> messages = file.channelMessages();
        const std::string label = tempo + " bpm, " + (c.internalClock ? "internal" : "host") + " clock";
        // Fatal, because the loop below indexes both lists with one counter.
        ASSERT_EQ(messages.size(), sent.size()) << label;
        // Two empty lists would agree with each other and prove nothing.
        EXPECT_GT(sent.size(), 0u) << label;
        size_t noteOns = 0;
        for (size_t i = 0; i < sent.size(); ++i) {
            // Samples to quarters to ticks, at 960 ticks a quarter: sample 24000 at 120 bpm and 48
            // kHz is one quarter, so tick 960. The conversion starts from the absolute position,
            // so rounding errors do not add up from event to event.
            const double exactTick = static_cast<double>(sent[i].samplePosition) * c.tempo / 60.0 * 960.0 / c.sampleRate;
            EXPECT_EQ(messages[i].tick, std::llround(exactTick))
                << label << ", event " << i << " at sample " << sent[i].samplePosition;
            EXPECT_EQ(messages[i].bytes, (std::vector<uint8_t>{sent[i].bytes[0], sent[i].bytes[1], sent[i].bytes[2]}));
            // Counted from the file, so the number in the printed report is tied to what was
            // really written.
            noteOns += messages[i].isNoteOn() ? 1 : 0;
        }
        EXPECT_NE(run.out.find(std::to_string(noteOns) + " notes sent"), std::string::npos) << run.out;
    }
}

// Voice 0 alone on the MIDI out, firing on every eighth note of the clock.
const std::vector<std::string> kVoiceZeroOnEighths = {"--program", "0", "--set", "V0 Thres=0", "--set",
                                                     "Solo Channel=0.142857", "--set", "Clock Rate=1"};

// Ticks of the note-ons in file order. Note-offs are left out, so the tests can compare plain
// lists of clock hits.
std::vector<int64_t> noteOnTicks(const fs::path& midiPath)
{
    std::vector<int64_t> ticks;
    for (const MidiFileMessage& m : readMidiFile(midiPath).channelMessages()) {
        if (m.isNoteOn()) {
            ticks.push_back(m.tick);
        }
    }
    return ticks;
}

TEST(RenderCommand, HostTransportStopsTheClockAtTheStopBar)
{
    TempFolder folder;
    const fs::path midiPath = folder.file("stop.mid");
    // A copy, since the shared settings are constant and each test adds its own options.
    std::vector<std::string> arguments = kVoiceZeroOnEighths;
    // --bars is a length and --stop-at-bar a position counted from 1, so the clock runs through
    // bar 1 and stands still for the other two. Bar 2 starts at tick 3840, where a further eighth
    // would fall if the stop came late.
    arguments.insert(arguments.end(), {"--bars", "3", "--tempo", "97", "--sample-rate", "48000", "--stop-at-bar", "2",
                                       "--midi-out", midiPath.string()});
    const ProgramRun run = render(arguments);
    ASSERT_TRUE(run.exitedWith(0)) << describe(run);
    const std::vector<int64_t> ticks = noteOnTicks(midiPath);
    // Eighths of bar 1 after its first: the clock does not tick on the position it starts at.
    EXPECT_EQ(ticks, (std::vector<int64_t>{480, 960, 1440, 1920, 2400, 2880, 3360}));
}

TEST(RenderCommand, EachPassOfTheLoopRepeatsTheOneBefore)
{
    // A bar of 7/16 is 1.75 quarters, 1680 ticks, 38587.5 samples: the loop ends between two
    // samples and not on a block edge, and eighth notes do not divide it.
    TempFolder folder;
    const fs::path midiPath = folder.file("loop.mid");
    std::vector<std::string> arguments = kVoiceZeroOnEighths;
    // No tempo or rate is given, so the bar length rests on the fallback values of 120 bpm and
    // 44100 Hz: 1.75 * 22050 = 38587.5 samples. Looping bar 1 for three bars gives three passes.
    arguments.insert(arguments.end(), {"--time-sig", "7/16", "--bars", "3", "--loop", "1:2", "--midi-out",
                                       midiPath.string()});
    const ProgramRun run = render(arguments);
    ASSERT_TRUE(run.exitedWith(0)) << describe(run);
    const std::vector<int64_t> ticks = noteOnTicks(midiPath);
    std::vector<int64_t> passes[3];
    for (int64_t tick : ticks) {
        // Ticks in the file keep counting through the wraps, so the quotient is the pass and the
        // remainder the place in it: tick 2160 is pass 1, offset 480. The upper bound keeps a tick
        // at or after 5040 inside the array.
        passes[std::min<int64_t>(tick / 1680, 2)].push_back(tick % 1680);
    }
    // With an empty first pass the expected list would shrink to the single hit at the loop start,
    // and the comparison would say little about repeating.
    ASSERT_FALSE(passes[0].empty());
    // After a wrap the clock ticks at the loop start; the first pass started there untimed.
    std::vector<int64_t> expected = passes[0];
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(passes[1], expected);
    EXPECT_EQ(passes[2], expected);
}

struct BadCase {
    std::vector<std::string> arguments;
    const char* message;  // a part of what stderr must say
};

TEST(RenderCommand, BadRequestsExitNonZeroWithAMessageAndWriteNoFile)
{
    // The cases go from missing values and unknown names to values out of range and then to
    // options that contradict each other. Some lean on a fallback: --stop-at-bar 1 is refused
    // because the render starts at bar 1 unless told otherwise.
    const BadCase cases[] = {
        {{"--bars"}, "--bars needs N"},
        {{"--out"}, "--out needs"},
        {{"--set"}, "--set needs"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--set", "999=1"}, "out of range"},
        {{"--set", "Nonexistent=0.5"}, "no parameter is named"},
        {{"--set", "V0 Pitch=1.5"}, "0 to 1"},
        {{"--set", "180"}, "KEY=VALUE"},
        {{"--bars", "-1"}, "outside"},
        {{"--bars", "0"}, "outside"},
        {{"--seconds", "nan"}, "not a number"},
        {{"--sample-rate", "0"}, "outside"},
        {{"--sample-rate", "44100.5"}, "whole number"},
        {{"--block", "0"}, "outside"},
        {{"--block", "100000"}, "outside"},
        {{"--tempo", "0"}, "outside"},
        {{"--tempo", "inf"}, "not a number"},
        {{"--time-sig", "4/3"}, "power of two"},
        {{"--time-sig", "0/4"}, "numerator"},
        {{"--time-sig", "four"}, "N/D"},
        {{"--loop", "3:2"}, "end after"},
        {{"--loop", "1"}, "A:B"},
        {{"--loop", "0:2"}, "outside"},
        {{"--start-bar", "0"}, "outside"},
        {{"--stop-at-bar", "1"}, "after --start-bar"},
        {{"--start-bar", "3", "--loop", "1:2"}, "after --start-bar"},
        {{"--clock", "sideways"}, "neither host nor internal"},
        {{"--clock", "internal", "--tempo", "300"}, "20 to 240"},
        {{"--clock", "internal", "--loop", "1:2"}, "--clock host"},
        {{"--seconds", "1", "--bars", "1"}, "not both"},
        {{"--program", "43"}, "out of range"},
        {{"--program", "-1"}, "outside"},
    };
    for (const BadCase& c : cases) {
        TempFolder folder;
        const fs::path wavPath = folder.file("bad.wav");
        // The valid --out comes first so that the tested option ends the command line. That is
        // what makes a lone --bars or --out an option without its value.
        std::vector<std::string> arguments = {"--out", wavPath.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun run = render(arguments);
        const std::string label = ::testing::PrintToString(c.arguments);
        ASSERT_TRUE(run.started) << label;
        // Checked apart from the exit code, which is not valid after a crash and could still pass
        // as non-zero.
        EXPECT_EQ(run.signal, 0) << label << " crashed\n" << describe(run);
        EXPECT_NE(run.exitCode, 0) << label;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the program's name.
        EXPECT_EQ(run.err.rfind("ostin-render: ", 0), 0u) << label << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << label << "\n" << run.err;
        // The request must be refused before the output is opened; even an empty file left behind
        // would fail here.
        EXPECT_FALSE(fs::exists(wavPath)) << label;
    }
}

// Calls runProgram() directly because render() would put the good plug-in on the command line as
// well.
TEST(RenderCommand, MissingOrBrokenPluginsAndUnwritableFilesFailClearly)
{
    TempFolder folder;
    // The parent folder is not created, so opening this path for writing fails whatever the user's
    // rights are.
    const std::string unwritable = (folder.file("no-such-folder") / "x.wav").string();
    // A missing file, a module whose entry point returns null and a module without that entry
    // point are three different failures, and the first two have texts that tell them apart. The
    // next two cases load the good plug-in and fail on an output path.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--plugin", folder.file("missing.so").string()}, "missing.so"},
        {{"--plugin", OSTIN_NULL_ENTRY_PLUGIN_PATH}, "VSTPluginMain returned null"},
        {{"--plugin", OSTIN_NO_ENTRY_MODULE_PATH}, "VSTPluginMain"},
        {{"--plugin", OSTIN_PLUGIN_PATH, "--bars", "1", "--out", unwritable}, "cannot write"},
        {{"--plugin", OSTIN_PLUGIN_PATH, "--bars", "1", "--midi-out", unwritable}, "cannot write"},
        {{"--plugin", OSTIN_PLUGIN_PATH, "--all-outputs"}, "--all-outputs needs --out"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(OSTIN_RENDER_PATH, c.arguments);
        const std::string label = ::testing::PrintToString(c.arguments);
        ASSERT_TRUE(run.started) << label;
        EXPECT_EQ(run.signal, 0) << label << " crashed\n" << describe(run);
        EXPECT_NE(run.exitCode, 0) << label;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << label << "\n" << run.err;
    }
}

TEST(RenderCommand, FindsThePluginNextToItselfAndReportsEachOutput)
{
    // The plug-in and the program are built into the same folder.
    ASSERT_EQ(fs::path(OSTIN_PLUGIN_PATH).parent_path(), fs::path(OSTIN_RENDER_PATH).parent_path());
    TempFolder folder;
    // No --plugin here: the program has to find the plug-in in its own folder, which is why the
    // folders are compared first.
    const ProgramRun run = runProgram(OSTIN_RENDER_PATH, {"--bars", "1", "--all-outputs", "--out", folder.file("all.wav").string()});
    ASSERT_TRUE(run.exitedWith(0)) << describe(run);
    // Eight outputs, Mix and 0 to 6, with a left and a right line each, make the 16 lines expected
    // below. The match takes the line break before a line and leaves the one after it, so
    // neighbouring lines are all found.
    const std::regex levelLine(R"(\n +Ostin (Mix|[0-6]) [LR] +peak +(-inf|-?[0-9]+\.[0-9]) dBFS +RMS +(-inf|-?[0-9]+\.[0-9]) dBFS)");
    const auto lines = std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), levelLine), std::sregex_iterator());
    EXPECT_EQ(lines, 16) << run.out;
    EXPECT_NE(run.out.find("per voice"), std::string::npos) << run.out;
}

TEST(RenderCommand, HelpListsTheOptions)
{
    const ProgramRun run = runProgram(OSTIN_RENDER_PATH, {"--help"});
    ASSERT_TRUE(run.exitedWith(0)) << describe(run);
    for (const char* option : {"--plugin", "--sample-rate", "--block", "--seconds", "--bars", "--tempo", "--time-sig",
                               "--clock", "--start-bar", "--stop-at-bar", "--loop", "--set", "--out", "--all-outputs",
                               "--midi-out", "--progress"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(RenderCommand, ProgressGoesToStderrOnlyWhenAsked)
{
    TempFolder folder;
    const ProgramRun quiet = render({"--bars", "1"});
    ASSERT_TRUE(quiet.exitedWith(0)) << describe(quiet);
    // Exact, so a stray warning on stderr fails this as much as progress does.
    EXPECT_EQ(quiet.err, "");
    const ProgramRun asked = render({"--bars", "1", "--progress"});
    ASSERT_TRUE(asked.exitedWith(0)) << describe(asked);
    EXPECT_NE(asked.err.find("100 %"), std::string::npos) << asked.err;
    // The percent sign stands for progress output here, so the report itself may not contain one.
    EXPECT_EQ(asked.out.find("%"), std::string::npos) << "progress leaked into the report";
}

}  // namespace
