// Writes a scene file: the magic, then one record after another.
#include "tools/scenes/SceneWriter.h"

#include <cstdint>

// Packs each text, byte string or sample run into one record and appends it to the file. The
// public writers choose the kind and the size in bytes, record() lays out the fields and put()
// does the writing. The first error stays in error_ and turns later writes into nothing, so
// callers can write on after open() and learn the outcome from close().
SceneWriter::~SceneWriter()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool SceneWriter::open(const std::string& path)
{
    path_ = path;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error_ = "cannot create " + path;
        return false;
    }
    put(kSceneFileMagic, sizeof kSceneFileMagic);
    return error_.empty();
}

void SceneWriter::text(const std::string& key, const std::string& text)
{
    record(SceneKind::Text, key, text.data(), text.size());
}

void SceneWriter::bytes(const std::string& key, const void* data, std::size_t size)
{
    record(SceneKind::Bytes, key, data, size);
}

void SceneWriter::samples(const std::string& key, const float* data, std::size_t count)
{
    record(SceneKind::Samples, key, data, count * sizeof(float));
}

bool SceneWriter::close()
{
    // fclose() flushes what is still buffered, so a full disk may show up only here. It runs
    // before error_ is tested, so the file is closed after an earlier failure too.
    if (file_ != nullptr && std::fclose(file_) != 0 && error_.empty())
        error_ = "cannot finish writing " + path_;
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
    return error_.empty();
}

// Kind (1 byte), key length (4), key, payload length (8), payload; numbers in the machine's order,
// little-endian on both targets.
void SceneWriter::record(SceneKind kind, const std::string& key, const void* data, std::size_t size)
{
    const auto kindByte = static_cast<uint8_t>(kind);
    const auto keyLength = static_cast<uint32_t>(key.size());
    const auto payloadLength = static_cast<uint64_t>(size);
    put(&kindByte, sizeof kindByte);
    put(&keyLength, sizeof keyLength);
    put(key.data(), key.size());
    put(&payloadLength, sizeof payloadLength);
    put(data, size);
}

void SceneWriter::put(const void* data, std::size_t size)
{
    if (file_ == nullptr || !error_.empty() || size == 0)
        return;
    if (std::fwrite(data, 1, size, file_) != size)
        error_ = "cannot write " + path_;
}
