// One item of a scene file: a keyed text, byte string or run of float samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SceneKind : uint8_t { Text = 1, Bytes = 2, Samples = 3 };

struct SceneRecord {
    SceneKind kind = SceneKind::Text;
    std::string key;
    std::vector<uint8_t> payload;  // Samples: 32-bit floats in the machine's (little-endian) order

    std::size_t sampleCount() const { return payload.size() / sizeof(float); }
    float sample(std::size_t index) const;
    uint32_t sampleBits(std::size_t index) const;
    std::string text() const { return std::string(payload.begin(), payload.end()); }
};

// The file starts with these bytes; a format change gets a new last byte.
constexpr char kSceneFileMagic[16] = {'O', 'S', 'T', 'I', 'N', ' ', 'S', 'C', 'E', 'N', 'E', 'S', 0, 0, 0, 1};
