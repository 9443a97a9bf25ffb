// Sets the SSE control word so denormal inputs and results become zero, then restores the host's.
#include "platform/vst/ScopedDenormalFlush.h"

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define OSTIN_HAVE_MXCSR 1
#endif

namespace {
#ifdef OSTIN_HAVE_MXCSR
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
#endif
}  // namespace

ScopedDenormalFlush::ScopedDenormalFlush()
{
#ifdef OSTIN_HAVE_MXCSR
    savedState = _mm_getcsr();
    _mm_setcsr(savedState | kFlushToZero | kDenormalsAreZero);
#endif
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
#ifdef OSTIN_HAVE_MXCSR
    _mm_setcsr(savedState);
#endif
}
