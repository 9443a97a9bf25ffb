// Opening fresh instances of the plug-in under test, and the host-side helpers every scene uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestHost;

class ScenePlugin {
public:
    explicit ScenePlugin(std::string path) : path_(std::move(path)) {}

    // Loads the binary into host and opens it at this rate and block size; false with error().
    bool open(TestHost& host, double sampleRate = 44100.0, int32_t blockSize = 512);
    const std::string& error() const { return error_; }

    // A float by its bits, "3f800000": the same text on every C library.
    static std::string bits(float value);

private:
    std::string path_;
    std::string error_;
};
