// Ostin's program operations until the program bank exists: 43 programs named "init".
#include <cstdio>

#include "core/Ostin.h"
#include "core/OstinIdentity.h"
#include "platform/vst/VstText.h"

void Ostin::setProgram(int32_t program) { AudioEffectX::setProgram(program); }

void Ostin::setProgramName(const char*) {}

void Ostin::getProgramName(char* name)
{
    if (name != nullptr)
        std::snprintf(name, kVstMaxProgNameLen, "init %d", static_cast<int>(curProgram + 1));
}

bool Ostin::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (text == nullptr || index < 0 || index >= ostin::kProgramCount)
        return false;
    copyVstText(text, kVstMaxProgNameLen, "init");
    return true;
}

int32_t Ostin::getChunk(void** data, bool)
{
    if (data != nullptr)
        *data = nullptr;
    return 0;
}

int32_t Ostin::setChunk(void*, int32_t, bool) { return 0; }
