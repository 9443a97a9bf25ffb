// Settings folder under the all-users application data folder, and file replacement with MoveFileExA.
#include "platform/os/SettingsFolder.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
constexpr DWORD kPathCapacity = 260;

bool isDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

std::string ensureSettingsFolder()
{
    char expanded[kPathCapacity] = {};
    const DWORD needed = ExpandEnvironmentStringsA("%ALLUSERSPROFILE%\\Application Data", expanded, kPathCapacity);
    // 0 is failure; a count above the capacity means the text did not fit.
    if (needed == 0 || needed > kPathCapacity)
        return std::string();
    // An undefined variable is left unexpanded, which would name a folder relative to the current one.
    if (expanded[0] == '%')
        return std::string();
    const std::string folder = std::string(expanded) + "\\Brightmoor\\";
    if (isDirectory(folder))
        return folder;
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return std::string();
    return isDirectory(folder) ? folder : std::string();
}

bool replaceFile(const std::string& source, const std::string& target)
{
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
