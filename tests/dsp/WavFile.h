// Test helper: writes mono 32-bit float WAV files for listening and spectrograms.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dsptest {

inline bool writeFloatWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const auto u32 = [file](std::uint32_t v) { std::fwrite(&v, 4, 1, file); };
    const auto u16 = [file](std::uint16_t v) { std::fwrite(&v, 2, 1, file); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 4);
    // A non-PCM format chunk carries its extension size, and a fact chunk the frame count.
    std::fwrite("RIFF", 1, 4, file);
    u32(4 + 26 + 12 + 8 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(18);
    u16(3); // IEEE float
    u16(1);
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 4);
    u16(4);
    u16(32);
    u16(0);
    std::fwrite("fact", 1, 4, file);
    u32(4);
    u32(static_cast<std::uint32_t>(samples.size()));
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    std::fwrite(samples.data(), 4, samples.size(), file);
    return std::fclose(file) == 0;
}

} // namespace dsptest
