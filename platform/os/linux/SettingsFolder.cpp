// Settings folder under the XDG configuration folder, and durable file replacement with rename.
#include "platform/os/SettingsFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid by the XDG rules and fall back to the default.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return std::string();
}

// mkdir -p: every missing level of path is created.
bool makeFolders(const std::string& path)
{
    for (std::size_t at = 1; at <= path.size(); ++at)
    {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string level = path.substr(0, at);
        if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(path);
}

void syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

std::string ensureSettingsFolder()
{
    const std::string base = configHome();
    if (base.empty())
        return std::string();
    const std::string folder = base + "/Brightmoor";
    // An existing folder counts even when this user may not write to it (a shared or managed
    // configuration): its file is still read, and a save there fails on its own.
    if (!isDirectory(folder) && !makeFolders(folder))
        return std::string();
    return folder + "/";
}

bool replaceFile(const std::string& source, const std::string& target)
{
    syncPath(source, O_RDONLY);
    if (std::rename(source.c_str(), target.c_str()) != 0)
        return false;
    // Make the rename itself durable.
    const std::size_t slash = target.find_last_of('/');
    syncPath(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1), O_RDONLY | O_DIRECTORY);
    return true;
}
