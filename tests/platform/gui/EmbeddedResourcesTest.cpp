// The resources the build embeds: every manifest entry whose file exists is found by id and
// type, and every picture among them decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/gui/CBitmap.h"
#include "platform/os/ResourceLoader.h"

namespace {

// Reads the resource manifest at run time and compares each file it lists with the bytes the
// resource loader returns for the same id and type. A file missing on disk must also be missing
// from the loader. Entries of type DATA are decoded as pictures as well, and the background is
// checked for its exact size if it is there.
struct ManifestEntry {
    int32_t id;
    std::string type;
    std::string file;
};

std::vector<ManifestEntry> manifest()
{
    std::vector<ManifestEntry> entries;
    std::ifstream in(std::string(OSTIN_RESOURCE_DIR) + "/Ostin.rc");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestEntry e;
        std::string quoted;
        // Keeps only lines of the form number, type, quoted name; others fail an extraction and
        // are skipped. Fields end at white space, so file names must not contain spaces. The size
        // test rules out a bare pair of quotes.
        if (fields >> e.id >> e.type >> quoted && quoted.size() > 2) {
            e.file = quoted.substr(1, quoted.size() - 2);
            entries.push_back(e);
        }
    }
    return entries;
}

// A file that cannot be opened gives an empty string, the same as an empty file, and the caller
// treats both as missing.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EmbeddedResources, EveryPresentFileIsEmbeddedByteForByte)
{
    const std::vector<ManifestEntry> entries = manifest();
    // Without this check an unreadable manifest would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(entries.empty());
    for (const ManifestEntry& e : entries) {
        const std::string expected = fileBytes(std::string(OSTIN_RESOURCE_DIR) + "/" + e.file);
        const ResourceData found = ResourceLoader::find(e.id, e.type.c_str());
        if (expected.empty()) {
            EXPECT_TRUE(found.empty()) << e.file << " is missing, so nothing may be embedded";
            continue;
        }
        ASSERT_FALSE(found.empty()) << e.id << " " << e.type;
        // The explicit size matters because binary data can contain zero bytes, which would cut a
        // plain C string short.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(found.bytes), found.size), expected) << e.file;
        if (e.type == "DATA") {
            CBitmap picture(e.id);
            EXPECT_TRUE(picture.isLoaded()) << e.file;
        }
    }
}

TEST(EmbeddedResources, BackgroundIsTheEditorSize)
{
    CBitmap background(10000);
    if (!background.isLoaded())
        GTEST_SKIP() << "background.png not present yet";
    EXPECT_EQ(background.getWidth(), 451);
    EXPECT_EQ(background.getHeight(), 425);
}

}  // namespace
