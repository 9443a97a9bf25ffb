// Scene files: every kind of record comes back as written; damaged files are refused, not misread.
#include "tests/tools/TempFolder.h"
#include "tools/scenes/SceneReader.h"
#include "tools/scenes/SceneWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace {

// Writes scene files with the writer and reads them back with the reader, comparing kind, key and
// raw payload bytes. For damage, one good file is written and loaded into memory, and each case
// cuts it short or changes a single byte before saving it under another name. The reader must then
// fail at the expected point, either on opening or after a known number of records, and leave an
// error text. The last test covers a writer whose file could not be opened.
std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // reader opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Payloads are compared as bytes because float comparison would not do: NaN is unequal to itself,
// and 0.0 equals -0.0.
std::vector<uint8_t> floatPayload(const std::vector<float>& values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

TEST(SceneFileTest, RecordsOfEveryKindReadBackAsWritten)
{
    TempFolder folder;
    // -1e-38 is a denormal, which would come back as zero if the values were flushed on the way.
    const std::vector<float> samples = {0.0f, -0.0f, 1.0f, -1e-38f, std::numeric_limits<float>::quiet_NaN(), 0.25f};
    const uint8_t bytes[] = {0, 1, 0xff, 0, 7};
    // The empty entries check that a key or payload of length zero is a valid record, also when
    // samples() gets a null pointer with a count of 0.
    const std::vector<SceneRecord> expected = {
        {SceneKind::Text, "identity", {'a', '\n', 'b'}},
        {SceneKind::Text, "", {}},
        {SceneKind::Bytes, "bank chunk", std::vector<uint8_t>(bytes, bytes + sizeof bytes)},
        {SceneKind::Samples, "render/x/output 0", floatPayload(samples)},
        {SceneKind::Samples, "render/x/output 1", {}},
    };
    SceneWriter writer;
    ASSERT_TRUE(writer.open(folder.file("a.scenes").string()));
    writer.text(expected[0].key, "a\nb");
    writer.text(expected[1].key, "");
    writer.bytes(expected[2].key, bytes, sizeof bytes);
    writer.samples(expected[3].key, samples.data(), samples.size());
    writer.samples(expected[4].key, nullptr, 0);
    ASSERT_TRUE(writer.close()) << writer.error();

    SceneReader reader;
    ASSERT_TRUE(reader.open(folder.file("a.scenes").string())) << reader.error();
    for (const SceneRecord& want : expected) {
        SceneRecord got;
        ASSERT_TRUE(reader.next(got)) << want.key << ": " << reader.error();
        EXPECT_EQ(got.kind, want.kind) << want.key;
        EXPECT_EQ(got.key, want.key);
        EXPECT_EQ(got.payload, want.payload) << want.key;
    }
    SceneRecord beyond;
    // A clean end is false with an empty error; damage is false with an error text.
    EXPECT_FALSE(reader.next(beyond));
    EXPECT_EQ(reader.error(), "");
}

TEST(SceneFileTest, DamagedFilesAreRefused)
{
    TempFolder folder;
    SceneWriter writer;
    ASSERT_TRUE(writer.open(folder.file("good.scenes").string()));
    writer.text("first", "text");
    const float two[] = {1.0f, 2.0f};
    writer.samples("second", two, 2);
    ASSERT_TRUE(writer.close());
    const std::vector<char> good = fileBytes(folder.file("good.scenes"));
    // Layout: magic (16), then kind (1), key length (4), key (5), payload length (8), payload (4).
    constexpr std::size_t kFirstKind = 16;
    // This comes to 16 + 1 + 4 + 5 + 8 + 4 = 38, and the payload length below to 38 + 1 + 4 + 6 =
    // 49, with 6 for the letters of "second". Changing a key or text written above moves both.
    constexpr std::size_t kSecondKind = kFirstKind + 1 + 4 + 5 + 8 + 4;
    constexpr std::size_t kSecondPayloadLength = kSecondKind + 1 + 4 + 6;

    struct Case {
        const char* what;
        std::size_t keep;      // bytes of the good file kept
        std::size_t at;        // byte changed (past keep: none)
        char value;
        bool opens;
        int readable;          // records read before the damage shows
    };
    // The second payload is two floats, 8 bytes, its length stored low byte first. A 7 in byte 49
    // makes it 7, which is no whole number of floats, and 0x7f in byte 56 makes it far larger than
    // the file. Damage after the first record still lets that one be read, hence the 1.
    const Case cases[] = {
        {"wrong magic", good.size(), 3, 'x', false, 0},
        {"newer format", good.size(), 15, 2, false, 0},
        {"only part of the magic", 10, good.size(), 0, false, 0},
        {"unknown kind", good.size(), kFirstKind, 9, true, 0},
        {"cut in a record header", kFirstKind + 3, good.size(), 0, true, 0},
        {"cut in a payload", good.size() - 3, good.size(), 0, true, 1},
        {"partial sample", good.size(), kSecondPayloadLength, 7, true, 1},
        {"huge payload length", good.size(), kSecondPayloadLength + 7, 0x7f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> damaged(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.at < damaged.size())
            damaged[c.at] = c.value;
        writeBytes(folder.file("bad.scenes"), damaged);
        SceneReader reader;
        ASSERT_EQ(reader.open(folder.file("bad.scenes").string()), c.opens) << reader.error();
        // Damage to the first 16 bytes already shows in open(); the rest only appears while
        // reading records.
        if (!c.opens) {
            EXPECT_NE(reader.error(), "");
            continue;
        }
        SceneRecord record;
        int read = 0;
        while (reader.next(record))
            ++read;
        EXPECT_EQ(read, c.readable);
        EXPECT_NE(reader.error(), "");
    }
}

TEST(SceneFileTest, AFolderThatDoesNotExistCannotBeWritten)
{
    TempFolder folder;
    SceneWriter writer;
    EXPECT_FALSE(writer.open(folder.file("missing/a.scenes").string()));
    EXPECT_NE(writer.error(), "");
    // Writing after a failed open must do no harm, and close() must still report the failure.
    writer.text("ignored", "text");
    EXPECT_FALSE(writer.close());
}

}  // namespace
