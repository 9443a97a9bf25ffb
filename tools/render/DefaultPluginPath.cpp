// Where ostin-render finds Ostin.so when no --plugin names one.
#include "tools/render/DefaultPluginPath.h"

namespace {
constexpr const char* kPluginFile = "Ostin.so";
}  // namespace

// For /opt/bin/ostin-render and installedDir "lib/vst", the candidates are /opt/bin/Ostin.so,
// /opt/lib/vst/Ostin.so and the one under home.
DefaultPluginPath::DefaultPluginPath(const std::filesystem::path& self, const std::string& installedDir,
                                     const char* home)
{
    const std::filesystem::path folder = self.parent_path();
    candidates_.push_back(folder / kPluginFile);
    const std::filesystem::path installed(installedDir);
    if (!installedDir.empty())
        candidates_.push_back((installed.is_absolute() ? installed : folder.parent_path() / installed) / kPluginFile);
    if (home != nullptr && *home != '\0')
        candidates_.push_back(std::filesystem::path(home) / ".vst" / kPluginFile);
}

std::string DefaultPluginPath::path() const
{
    for (const std::filesystem::path& candidate : candidates_) {
        std::error_code error;
        // The error_code overload makes a folder that can't be read count as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    // front() is valid because the constructor adds the first candidate unconditionally.
    return candidates_.front().string();
}
