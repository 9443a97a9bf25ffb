// The calling thread's token: its POSIX thread handle, read from the thread's own control block.
#include "platform/os/CurrentThread.h"

#include <pthread.h>

std::uintptr_t currentThreadToken() { return static_cast<std::uintptr_t>(::pthread_self()); }
