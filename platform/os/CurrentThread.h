// Which thread is calling, in a form the audio thread may ask for.
#pragma once

#include <cstdint>

// A number naming the calling thread, never 0. No allocation, lock or system call, unlike the
// standard library's thread id on Windows, which may allocate for a thread the host created.
std::uintptr_t currentThreadToken();
