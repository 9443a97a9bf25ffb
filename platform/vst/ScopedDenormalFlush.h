// Flush-to-zero and denormals-are-zero for the lifetime of the object (x86 SSE; elsewhere a no-op).
#pragma once

#include <cstdint>

class ScopedDenormalFlush {
public:
    ScopedDenormalFlush();
    ~ScopedDenormalFlush();
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
    uint32_t savedState = 0;  // the host's control word, restored on exit
};
