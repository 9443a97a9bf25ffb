// Bounded copies into the read-outs' fixed text buffers.
#pragma once

#include <cstddef>
#include <cstdio>

namespace bmcontrols {

// Copies source, cut to capacity - 1 bytes (null copies as empty).
inline void copyBounded(char* destination, size_t capacity, const char* source)
{
    std::snprintf(destination, capacity, "%s", source != nullptr ? source : "");
}

}  // namespace bmcontrols
