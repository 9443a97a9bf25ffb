// Repair of restored program records.
#include "core/ProgramRepair.h"

#include "platform/vst/NormalizedValue.h"

// Repairs the record in place, field by field; setChunk runs it before setProgram applies the
// values.
void repairRestoredProgram(OstinProgram& program)
{
    program.name[OstinProgram::kNameSize - 1] = 0;
    for (float& v : program.values)
        v = sanitizedNormalized(v);
    for (uint8_t& c : program.connections)
        c = c != 0 ? 1 : 0;
    for (uint8_t& r : program.reserved)
        r = 0;
    // A stored 9 becomes 6, and -2 becomes 0.
    for (int32_t& count : program.counts)
        count = repairedCount(count);
}
