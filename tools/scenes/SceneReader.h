// Reads a scene file record by record, refusing a wrong magic or a damaged record.
#pragma once

#include <cstdio>
#include <string>

#include "tools/scenes/SceneRecord.h"

class SceneReader {
public:
    SceneReader() = default;
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    bool open(const std::string& path);
    // The next record; false at the end of the file, and also with error() set when it is damaged.
    bool next(SceneRecord& record);
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    bool get(void* data, std::size_t size);
    bool fail(const std::string& what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
