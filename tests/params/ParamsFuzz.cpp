// libFuzzer target: arbitrary bytes as typed parameter texts, values and an assignments file.
#include "params/MidiAssignmentsFile.h"
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
// Feeds the same input first to a parameter manager and then, as a file on disk, to the
// assignments loader. The manager and the temporary folder are static, so they live for the whole
// process and the manager's values carry over from one input to the next, while the assignment
// table is new each time. Apart from crashes, the one property checked is the range of the loaded
// entries.
std::string fuzzFolder()
{
    char pattern[] = "/tmp/ostin-fuzz-XXXXXX";
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array.
    // A null result becomes an empty string, which makes the file half of the target return early.
    const char* made = ::mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string();
}

void feedParameters(const std::uint8_t* data, std::size_t size)
{
    static OstinParameterManager params;
    // One byte for the index, four for the float and one for length and flags; at exactly 6 bytes
    // the text is empty.
    if (size < 6)
        return;
    const int index = static_cast<int>(static_cast<std::int8_t>(data[0])) + 100; // -28..227
    float value = 0.0f;
    // Copying the bytes avoids a misaligned read and lets every bit pattern through, NaN and
    // infinities included.
    std::memcpy(&value, data + 1, sizeof value);
    // The length is 0..39 and so stays below the 64 characters of the buffer. The same byte
    // carries the two flags: 0xC5 is 197, which gives length 37, sync on and setPlain.
    const int length = data[5] % 40;
    const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);

    params.setTempoSynced(ostin::kLeftDelayTime, (data[5] & 0x80) != 0);
    if (data[5] & 0x40)
        params.setPlain(index, value);
    else
        params.setNormalized(index, value);
    char buffer[64];
    params.getDisplay(index, buffer, length);
    params.getName(index, buffer, length);
    params.getLabel(index, buffer, length);
    params.getDisplayNoSpaces(index, buffer, length);
    params.formatValue(index, buffer, value, length);
    params.formatNormalized(index, buffer, value, length);
    params.formatMilliseconds(buffer, value, length);
    params.increment(index);
    params.decrement(index);
    float out = value;
    params.parseText(index, text.c_str(), &out);
    params.parseSyncName(text.c_str(), &out);
    // The volatile target keeps the compiler from dropping the two results as unused.
    volatile float engine = params.getEngineValue(index) + params.getEngineValueWithOffset(index, value);
    (void)engine;
}

void feedAssignmentsFile(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = fuzzFolder();
    if (folder.empty())
        return;
    const std::string path = folder + kMidiAssignmentsFileName;
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    MidiAssignmentTable table;
    loadMidiAssignments(table, folder);
    // Whatever the file held, an accepted entry must name an existing parameter and a controller
    // that is not negative. The abort turns a violation into a crash that libFuzzer reports.
    for (const MidiAssignment& a : table.entries())
        if (a.parameter < 0 || a.parameter >= ostin::kParameterCount || a.controller < 0)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    feedParameters(data, size);
    feedAssignmentsFile(data, size);
    return 0;
}
