// Line-by-line reading and write-then-replace saving of the assignments file.
#include "params/MidiAssignmentsFile.h"

#include "params/ParameterLayout.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Longer lines are not assignments; only their first characters are kept, so the line fails to parse.
constexpr std::size_t kLineLimit = 64;
constexpr long kControllerCount = 128;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// One decimal integer after optional blanks; false on no digits or overflow.
bool readInteger(const char*& at, long& value)
{
    while (isBlank(*at))
        ++at;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(at, &end, 10);
    if (end == at || errno == ERANGE)
        return false;
    at = end;
    return true;
}

// "parameter controller" with nothing but blanks around.
bool parseLine(const std::string& line, MidiAssignment& out)
{
    const char* at = line.c_str();
    long parameter = 0;
    long controller = 0;
    if (!readInteger(at, parameter) || !isBlank(*at) || !readInteger(at, controller))
        return false;
    while (isBlank(*at))
        ++at;
    if (*at != '\0')
        return false;
    if (parameter < 0 || parameter >= ostin::kParameterCount || controller < 0 || controller >= kControllerCount)
        return false;
    out = MidiAssignment{static_cast<signed char>(controller), static_cast<int>(parameter)};
    return true;
}

// Reads up to the next newline; false at the end of the file with nothing read.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (line.size() < kLineLimit)
            line.push_back(static_cast<char>(c));
    return true;
}

// A name no other save (of this or another process) is likely to be using at the same time.
std::string temporaryPath(const std::string& folder)
{
    static std::atomic<unsigned> counter{0};
    const int local = 0;
    std::uint64_t mix = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)) * 0x9E3779B97F4A7C15ull;
    mix ^= static_cast<std::uint64_t>(counter.fetch_add(1)) << 48;
    char suffix[40] = {};
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(mix));
    return folder + kMidiAssignmentsFileName + suffix;
}

bool writeAssignments(std::FILE* file, const std::vector<MidiAssignment>& assignments)
{
    for (const MidiAssignment& a : assignments)
        if (std::fprintf(file, "%d %d\n", a.parameter, static_cast<int>(a.controller)) < 0)
            return false;
    return std::fflush(file) == 0 && !std::ferror(file);
}
} // namespace

bool loadMidiAssignments(MidiAssignmentTable& table, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::FILE* file = std::fopen((folder + kMidiAssignmentsFileName).c_str(), "r");
    if (!file)
        return false;
    std::vector<MidiAssignment> assignments;
    std::string line;
    MidiAssignment assignment{};
    while (readLine(file, line))
        if (parseLine(line, assignment))
            assignments.push_back(assignment);
    std::fclose(file);
    table.replaceAll(assignments);
    return true;
}

bool saveMidiAssignments(const MidiAssignmentTable& table, const std::string& folder, FileReplacer replace)
{
    if (folder.empty() || !replace)
        return false;
    const std::string temporary = temporaryPath(folder);
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    const bool written = writeAssignments(file, table.entries());
    const bool closed = std::fclose(file) == 0;
    if (written && closed && replace(temporary, folder + kMidiAssignmentsFileName))
        return true;
    std::remove(temporary.c_str());
    return false;
}
