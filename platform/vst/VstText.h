// Bounded text copies for the host interface: never past the capacity, always terminated.
#pragma once

#include <cstddef>

// Copies at most capacity - 1 characters of source and terminates inside the capacity.
// A null source gives an empty text; a null target or zero capacity writes nothing.
void copyVstText(char* target, std::size_t capacity, const char* source);

// Length of text, reading at most limit characters (for texts a host may leave unterminated).
std::size_t boundedTextLength(const char* text, std::size_t limit);
