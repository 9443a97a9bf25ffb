// Sample access into a scene record's payload.
#include "tools/scenes/SceneRecord.h"

#include <cstring>

// Copies a sample's bytes out of the payload with memcpy, which needs no alignment; callers keep
// the index below sampleCount().
float SceneRecord::sample(std::size_t index) const
{
    float value = 0.0f;
    std::memcpy(&value, payload.data() + index * sizeof(float), sizeof value);
    return value;
}

uint32_t SceneRecord::sampleBits(std::size_t index) const
{
    uint32_t bits = 0;
    std::memcpy(&bits, payload.data() + index * sizeof(float), sizeof bits);
    return bits;
}
