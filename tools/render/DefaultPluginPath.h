// Where ostin-render finds Ostin.so when no --plugin names one: beside itself (a build folder),
// then where an installation puts it (relative to bin/, or the folder it was configured with),
// then the user's ~/.vst.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class DefaultPluginPath {
public:
    // self: the program's own file; installedDir: the configured plug-in folder (relative to
    // the prefix, or absolute); home: $HOME, or null.
    DefaultPluginPath(const std::filesystem::path& self, const std::string& installedDir, const char* home);

    const std::vector<std::filesystem::path>& candidates() const { return candidates_; }
    // The first candidate that exists; the first of all when none does, for the error message.
    std::string path() const;

private:
    std::vector<std::filesystem::path> candidates_;
};
