// The calling thread's token: its Win32 thread id, read from the thread's environment block.
#include "platform/os/CurrentThread.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

std::uintptr_t currentThreadToken() { return static_cast<std::uintptr_t>(GetCurrentThreadId()); }
