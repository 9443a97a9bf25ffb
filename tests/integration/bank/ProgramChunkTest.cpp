// Programs and state chunks through the built plug-in: sizes, round trips, names, the
// network a restored record builds, and chunks that no effect ever wrote.
#include "tests/integration/bank/BankHostTest.h"

#include <climits>
#include <limits>

#include "params/ParameterLayout.h"

using namespace ostin;

namespace {

class ProgramChunkTest : public BankHostTest {
protected:
    void SetUp() override
    {
        // The base step comes first: it points the settings folder away from the user's own before
        // the plug-in is loaded.
        BankHostTest::SetUp();
        load();
    }

    // Internal clock on 16ths at 120 bpm, playing: the network runs without a host transport.
    void playInternalClock()
    {
        // A 16th at 120 bpm lasts 0.125 s, or 5512.5 samples at 44100 Hz, so a render of 12000
        // frames spans more than two steps.
        host.setParameter(kClockMode, 1.0f);
        host.setParameter(kClockRate, 0.5f);
        host.setParameter(kPlayStop, 1.0f);
    }

    // Note-ons the plug-in sent, as (sample, note) in order.
    std::vector<std::pair<int64_t, int>> noteOns() const
    {
        std::vector<std::pair<int64_t, int>> on;
        for (const RecordedMidiEvent& e : host.midiOut())
            if ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0)
                on.emplace_back(e.samplePosition, e.bytes[1]);
        return on;
    }
};

TEST_F(ProgramChunkTest, ChunksAreOneRecordOrTheWholeBank)
{
    EXPECT_EQ(chunk(true).size(), static_cast<size_t>(kProgramBytes));
    // The bank is 43 records of 836 bytes end to end, 35948 in all, with no header.
    EXPECT_EQ(chunk(false).size(), static_cast<size_t>(kBankBytes));
    // Without a pointer to fill or to read from, both calls answer 0.
    EXPECT_EQ(host.dispatch(effGetChunk, 1, 0, nullptr), 0);
    EXPECT_EQ(host.dispatch(effSetChunk, 1, kProgramBytes, nullptr), 0);
    // The record of a fresh instance is factory program 1, with its counts widened.
    const OstinProgram current = record(chunk(true));
    EXPECT_STREQ(current.name, "01 - Four On The Floor");
    EXPECT_EQ(host.programName(), "01 - Four On The Floor");
    for (uint8_t r : current.reserved)
        EXPECT_EQ(r, 0);
}

TEST_F(ProgramChunkTest, ProgramChunkRoundTripRestoresValuesNameAndConnections)
{
    selectProgram(6);
    const std::vector<uint8_t> saved = chunk(true);
    const float pitch = host.getParameter(voiceParameter(2, kVoicePitch));
    host.setParameter(voiceParameter(2, kVoicePitch), 0.11f);
    host.setParameter(kMasterLevel, 0.2f);
    host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("scratch"));
    // Shows that the edits reached the record; otherwise the restore below could pass without
    // doing anything.
    ASSERT_NE(chunk(true), saved);

    EXPECT_EQ(restore(saved, true), 1);
    EXPECT_FLOAT_EQ(host.getParameter(voiceParameter(2, kVoicePitch)), pitch);
    EXPECT_EQ(host.programName(), record(saved).name);
    EXPECT_EQ(chunk(true), saved);
}

TEST_F(ProgramChunkTest, BankChunkRoundTripRestoresEveryProgram)
{
    const std::vector<uint8_t> saved = chunk(false);
    // The first, a middle and the last program.
    for (int p : {0, 17, 42}) {
        selectProgram(p);
        host.setParameter(kFilterWidth, 0.123f);
        host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("changed"));
    }
    // A bank restore must keep the selected program, yet load that program's restored values into
    // the live parameters. The next three checks cover both.
    selectProgram(17);
    EXPECT_EQ(restore(saved, false), 1);
    EXPECT_EQ(host.dispatch(effGetProgram), 17);
    EXPECT_FLOAT_EQ(host.getParameter(kFilterWidth), record(saved, 17).values[kFilterWidth]);
    for (int p : {0, 17, 42})
        EXPECT_EQ(host.programNameIndexed(p), record(saved, p).name);
    EXPECT_EQ(chunk(false), saved);
}

TEST_F(ProgramChunkTest, ChunkOfAnyOtherSizeIsRefusedAndChangesNothing)
{
    const std::vector<uint8_t> before = chunk(false);
    // One byte longer than a bank, so the largest size claimed below is still backed by real
    // memory.
    std::vector<uint8_t> blank(kBankBytes + 1, 0);
    // Sizes one byte off either way, plus the valid size of the other kind: a bank sent as a
    // preset and a preset sent as a bank.
    const struct {
        bool preset;
        intptr_t size;
    } cases[] = {{true, kProgramBytes - 1}, {true, kProgramBytes + 1}, {true, kBankBytes}, {true, 0},
                 {false, kBankBytes - 1}, {false, kBankBytes + 1}, {false, kProgramBytes}, {false, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(host.dispatch(effSetChunk, c.preset ? 1 : 0, c.size, blank.data()), 0) << c.size;
        EXPECT_EQ(chunk(false), before) << c.size;
    }
}

// Some hosts hand back the very memory the effect gave them.
TEST_F(ProgramChunkTest, RestoringTheEffectsOwnMemoryKeepsItIntact)
{
    for (bool preset : {true, false}) {
        const std::vector<uint8_t> before = chunk(preset);
        void* data = nullptr;
        const intptr_t size = host.dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
        // Source and destination may be the same memory here, so a restore that cleared its
        // records before reading the chunk would lose them.
        EXPECT_EQ(host.dispatch(effSetChunk, preset ? 1 : 0, size, data), 1);
        EXPECT_EQ(chunk(preset), before);
    }
}

TEST_F(ProgramChunkTest, InitNameIsNumberedOnlyForTheCurrentProgramQuery)
{
    selectProgram(4);
    host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("init"));
    // The number is the index plus one, so program 4 gives 5. It is added to the answer only: the
    // indexed query still returns the stored name.
    EXPECT_EQ(host.programName(), "init 5");
    EXPECT_EQ(host.programNameIndexed(4), "init");
    host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("initial"));
    // The whole name has to be init; one that merely begins with it is not numbered.
    EXPECT_EQ(host.programName(), "initial");
    // Renaming cuts to 23 characters.
    host.dispatch(effSetProgramName, 0, 0, const_cast<char*>("a name far longer than a program keeps"));
    // The 23 characters include the trailing space, and with the terminator they fill the 24-byte
    // name.
    EXPECT_EQ(host.programName(), "a name far longer than ");
    EXPECT_EQ(host.queryText(effGetProgramNameIndexed, 43, 24).result, 0);
    EXPECT_EQ(host.queryText(effGetProgramNameIndexed, -1, 24).result, 0);
}

TEST_F(ProgramChunkTest, ChangesAreInTheChunkAtOnce)
{
    host.setParameter(voiceParameter(3, kVoiceFmAmount), 0.625f);
    EXPECT_EQ(record(chunk(true)).values[voiceParameter(3, kVoiceFmAmount)], 0.625f);
    // Program 0 is the current one, so its record in the bank must show the edit as well as the
    // single-program chunk.
    EXPECT_EQ(record(chunk(false), 0).values[voiceParameter(3, kVoiceFmAmount)], 0.625f);
}

// A cycle 0 -> 1 -> 0: the first byte connects, the second is refused and stays in the record.
TEST_F(ProgramChunkTest, RecordWithACycleConnectsItsFirstHalfOnly)
{
    selectProgram(kInitProgram);
    OstinProgram p = record(chunk(true));
    p.connection(0, 1) = 1;
    p.connection(1, 0) = 1;
    ASSERT_EQ(restore(bytesOf(p), true), 1);
    // The record keeps the byte as it was restored, even though the network did not make that
    // connection.
    EXPECT_EQ(record(chunk(true)).connection(1, 0), 1);

    // Different pitches tell the voices apart in the sent notes: 0.41 goes out as note 41, so a
    // note from voice 0 would show.
    host.setParameter(voiceParameter(0, kVoicePitch), 0.40f);
    host.setParameter(voiceParameter(1, kVoicePitch), 0.41f);
    playInternalClock();
    render(12000);
    // Voice 0 is muted in the Init mix, so only voice 1 sends notes, and only through 0 -> 1.
    const auto on = noteOns();
    // With no notes at all the loop below would pass without checking anything.
    ASSERT_FALSE(on.empty());
    for (const auto& note : on)
        EXPECT_EQ(note.second, 41);
}

TEST_F(ProgramChunkTest, FactoryInitProgramHasEqualVoicesAndVoiceZeroMutedInTheMix)
{
    selectProgram(kInitProgram);
    const OstinProgram p = record(chunk(true));
    EXPECT_STREQ(p.name, "42 - Init");
    // Compared exactly, each voice against voice 0.
    for (int v = 1; v < kVoiceCount; ++v)
        for (int k = 0; k < kVoiceBlockSize; ++k)
            EXPECT_EQ(p.values[voiceParameter(v, k)], p.values[voiceParameter(0, k)]);
    for (uint8_t c : p.connections)
        EXPECT_EQ(c, 0);
    for (int32_t c : p.counts)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(host.parameterDisplay(mixerParameter(0, kMixerMute)), "On");
    EXPECT_EQ(host.parameterDisplay(mixerParameter(1, kMixerMute)), "Off");

    // The clock fires neuron 0 only: its voice sounds on its own pair, the mix stays silent.
    const auto out = renderPlaying(44100);
    // Voice v has the output pair starting at 2 * v + 2, so output 2 belongs to voice 0 and output
    // 4 to voice 1. Output 0 is the mix.
    EXPECT_GT(peak(out[2]), 0.1f);
    EXPECT_EQ(peak(out[0]), 0.0f);
    EXPECT_EQ(peak(out[4]), 0.0f);
}

TEST_F(ProgramChunkTest, RestoredCountsOfTheCurrentProgramGiveWayToTheLiveCounts)
{
    std::vector<uint8_t> bank = chunk(false);
    OstinProgram current = record(bank, 0);
    OstinProgram other = record(bank, 5);
    // The same count goes into the current program and into one that is not selected, so only the
    // selection can explain the different results.
    current.counts[2] = 3;
    other.counts[2] = 3;
    std::memcpy(bank.data(), &current, sizeof current);
    std::memcpy(bank.data() + 5 * sizeof(OstinProgram), &other, sizeof other);
    ASSERT_EQ(restore(bank, false), 1);
    const std::vector<uint8_t> after = chunk(false);
    // The transport has not run, so the live count is still 0 and replaces the restored 3. Program
    // 5 is not playing and keeps what the chunk said.
    EXPECT_EQ(record(after, 0).counts[2], 0);
    EXPECT_EQ(record(after, 5).counts[2], 3);
}

// The same program sounds the same whichever program was selected before it.
TEST_F(ProgramChunkTest, ProgramSoundsTheSameWhateverCameBefore)
{
    // Each run has its own plug-in instance, so the program selected first is the only difference
    // between the two.
    auto renderAfter = [](int previous) {
        TestHost fresh;
        EXPECT_TRUE(fresh.load(OSTIN_PLUGIN_PATH));
        fresh.open();
        fresh.dispatch(effSetProgram, 0, previous);
        fresh.dispatch(effSetProgram, 0, 15);
        fresh.queueMidi(0, 0x90, 60, 127);
        fresh.process(4096);
        // The samples are copied out before the host that owns the buffer is destroyed. The
        // comparison below is exact, sample by sample.
        return std::vector<float>(fresh.output(2), fresh.output(2) + 4096);
    };
    EXPECT_EQ(renderAfter(0), renderAfter(31));
}

// Chunks are outside data: every field may be anything.
TEST_F(ProgramChunkTest, DamagedRecordsAreRepairedBeforeTheEngineSeesThem)
{
    // Static, so that the lambdas can use them without a capture; a capturing lambda would not
    // convert to the function pointer in the table.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        void (*damage)(OstinProgram&);
    } cases[] = {
        {"unterminated name", [](OstinProgram& p) { std::memset(p.name, 'x', sizeof p.name); }},
        {"NaN values", [](OstinProgram& p) { std::fill(std::begin(p.values), std::end(p.values), nan); }},
        {"infinite values", [](OstinProgram& p) { std::fill(std::begin(p.values), std::end(p.values), inf); }},
        {"negative infinite values", [](OstinProgram& p) { std::fill(std::begin(p.values), std::end(p.values), -inf); }},
        {"values past both ends", [](OstinProgram& p) {
             // Even indices get a value below 0 and odd ones a value above 1, so both limits are
             // tested in one record.
             for (int i = 0; i < kParameterCount; ++i)
                 p.values[i] = i % 2 == 0 ? -3.0f : 1e30f;
         }},
        {"counts out of range", [](OstinProgram& p) {
             // -1 and 7 lie just outside the allowed 0 to 6, while 6 and 0 are the limits
             // themselves.
             const int32_t counts[7] = {INT_MIN, -1, 7, 99, INT_MAX, 6, 0};
             std::memcpy(p.counts, counts, sizeof counts);
         }},
        {"connection bytes other than 0 and 1", [](OstinProgram& p) { std::memset(p.connections, 0xA5, sizeof p.connections); }},
        {"reserved bytes set", [](OstinProgram& p) { std::memset(p.reserved, 0xFF, sizeof p.reserved); }},
    };
    // All cases share one plug-in instance, so each starts from the repaired bank the previous one
    // left, not from the factory programs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool preset : {true, false}) {
            std::vector<uint8_t> bytes = chunk(preset);
            // Damages every record in the chunk: one for a preset, 43 for a bank.
            for (size_t at = 0; at < bytes.size(); at += sizeof(OstinProgram)) {
                OstinProgram p = record(bytes, static_cast<int>(at / sizeof(OstinProgram)));
                c.damage(p);
                std::memcpy(bytes.data() + at, &p, sizeof p);
            }
            ASSERT_EQ(restore(bytes, preset), 1);
            // The whole bank is read back even after a preset restore, so damage that spilled into
            // another record would show.
            const std::vector<uint8_t> after = chunk(false);
            for (int program = 0; program < 43; ++program) {
                const OstinProgram r = record(after, program);
                // strnlen returns the full array size when there is no terminator, so strictly
                // less means the name is terminated.
                EXPECT_LT(strnlen(r.name, sizeof r.name), sizeof r.name);
                // This form rejects NaN too, because any comparison with NaN is false.
                for (float v : r.values)
                    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
                for (uint8_t b : r.connections)
                    EXPECT_LE(b, 1);
                for (uint8_t b : r.reserved)
                    EXPECT_EQ(b, 0);
                for (int32_t n : r.counts)
                    EXPECT_TRUE(n >= 0 && n <= 6) << n;
            }
            // The live parameters are checked apart from the stored records, since the restore has
            // to reach both.
            for (int32_t i = 0; i < kParameterCount; ++i) {
                const float v = host.getParameter(i);
                EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i << " " << v;
            }
            EXPECT_LE(host.programName().size(), 23u);
            // Key 60 plays voice 0 while the transport drives the network, so the repaired values
            // pass through the audio code and must give finite samples.
            host.queueMidi(0, 0x90, 60, 127);
            EXPECT_TRUE(allFinite(renderPlaying(8192)));
        }
        selectProgram(0);
    }
}

}  // namespace
