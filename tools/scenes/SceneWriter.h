// Writes a scene file: the magic, then one record after another.
#pragma once

#include <cstdio>
#include <string>

#include "tools/scenes/SceneRecord.h"

class SceneWriter {
public:
    SceneWriter() = default;
    ~SceneWriter();
    SceneWriter(const SceneWriter&) = delete;
    SceneWriter& operator=(const SceneWriter&) = delete;

    bool open(const std::string& path);
    void text(const std::string& key, const std::string& text);
    void bytes(const std::string& key, const void* data, std::size_t size);
    void samples(const std::string& key, const float* data, std::size_t count);
    // False when any write since open failed, or the file does not close cleanly.
    bool close();
    const std::string& error() const { return error_; }

private:
    void record(SceneKind kind, const std::string& key, const void* data, std::size_t size);
    void put(const void* data, std::size_t size);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
