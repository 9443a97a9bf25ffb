// Reads a scene file record by record, refusing a wrong magic or a damaged record.
#include "tools/scenes/SceneReader.h"

#include <cstdint>
#include <cstring>

namespace {

// Far above any record the dumper writes (a channel of a render is a few megabytes).
constexpr uint64_t kMaxPayload = uint64_t{1} << 31;
// Checked before the key is allocated, so a damaged length cannot ask for gigabytes.
constexpr uint32_t kMaxKey = 4096;

bool isKind(uint8_t kind)
{
    return kind == static_cast<uint8_t>(SceneKind::Text) || kind == static_cast<uint8_t>(SceneKind::Bytes) ||
           kind == static_cast<uint8_t>(SceneKind::Samples);
}

}  // namespace

// A failed open() or next() leaves the file open, so it is closed here.
SceneReader::~SceneReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool SceneReader::open(const std::string& path)
{
    path_ = path;
    error_.clear();
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        return fail("cannot open it");
    char magic[sizeof kSceneFileMagic] = {};
    // memcmp() covers all 16 bytes; a string comparison would stop at the first zero and miss the
    // last byte, which marks the format.
    if (!get(magic, sizeof magic) || std::memcmp(magic, kSceneFileMagic, sizeof magic) != 0)
        return fail("not a scene file of this version");
    return true;
}

bool SceneReader::next(SceneRecord& record)
{
    // An error is final: after a damaged record the start of the next one is unknown.
    if (file_ == nullptr || !error_.empty())
        return false;
    uint8_t kind = 0;
    // The kind byte is the only place where a file may end without an error; running out of bytes
    // later in a record counts as damage.
    if (std::fread(&kind, 1, 1, file_) != 1)
        return std::ferror(file_) != 0 ? fail("read error") : false;
    uint32_t keyLength = 0;
    if (!isKind(kind) || !get(&keyLength, sizeof keyLength) || keyLength > kMaxKey)
        return fail("damaged record header");
    record.kind = static_cast<SceneKind>(kind);
    record.key.assign(keyLength, '\0');
    uint64_t payloadLength = 0;
    if (!get(record.key.data(), keyLength) || !get(&payloadLength, sizeof payloadLength) ||
        payloadLength > kMaxPayload)
        return fail("damaged record \"" + record.key + "\"");
    // Keeps sampleCount() exact: a payload of 10 bytes would hold two samples and two stray bytes.
    if (record.kind == SceneKind::Samples && payloadLength % sizeof(float) != 0)
        return fail("record \"" + record.key + "\" holds a partial sample");
    record.payload.resize(static_cast<std::size_t>(payloadLength));
    if (!get(record.payload.data(), record.payload.size()))
        return fail("record \"" + record.key + "\" is cut short");
    return true;
}

bool SceneReader::get(void* data, std::size_t size)
{
    // An empty payload may have a null data(), so size 0 succeeds without calling fread().
    return size == 0 || std::fread(data, 1, size, file_) == size;
}

// Returns false so that callers can store the message and leave in one statement.
bool SceneReader::fail(const std::string& what)
{
    error_ = path_ + ": " + what;
    return false;
}
