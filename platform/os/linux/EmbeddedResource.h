// The table of resources compiled into the library (generated from resources/Ostin.rc).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    int32_t id;
    const char* type;
    const uint8_t* bytes;
    size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;
