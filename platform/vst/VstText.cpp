// Bounded text copies for the host interface.
#include "platform/vst/VstText.h"

#include <cstring>

std::size_t boundedTextLength(const char* text, std::size_t limit)
{
    std::size_t length = 0;
    // A plain loop: never reads a byte past the terminator.
    while (text != nullptr && length < limit && text[length] != '\0')
        ++length;
    return length;
}

void copyVstText(char* target, std::size_t capacity, const char* source)
{
    if (target == nullptr || capacity == 0)
        return;
    const std::size_t length = boundedTextLength(source, capacity - 1);
    if (length > 0)
        std::memcpy(target, source, length);
    target[length] = '\0';
}
