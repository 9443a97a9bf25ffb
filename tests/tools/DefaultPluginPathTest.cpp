// Where ostin-render looks for Ostin.so without --plugin: beside itself, then the installed
// folder, then ~/.vst; the first that exists wins.
#include "tests/tools/TempFolder.h"
#include "tools/render/DefaultPluginPath.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Lays out small folder trees with dummy plug-in files and checks which path the lookup settles
// on, given the program's path, the installed folder and the home folder. Only the place of a file
// matters, not its content. A second test leaves out the home and installed folders and looks at
// the list of candidates itself.
TEST(DefaultPluginPathTest, TheFirstPlaceThatHoldsThePluginWins)
{
    struct Case {
        const char* what;
        std::vector<const char*> present;  // relative to the folder
        const char* installedDir;          // relative to the prefix; "/abs" puts it under the folder
        const char* expected;              // relative to the folder
    };
    const Case cases[] = {
        {"a build folder", {"prefix/bin/Ostin.so", "prefix/lib/vst/Ostin.so"}, "lib/vst", "prefix/bin/Ostin.so"},
        {"an installation", {"prefix/lib/vst/Ostin.so", "home/.vst/Ostin.so"}, "lib/vst", "prefix/lib/vst/Ostin.so"},
        {"another plug-in folder", {"prefix/lib/lxvst/Ostin.so"}, "lib/lxvst", "prefix/lib/lxvst/Ostin.so"},
        {"an absolute plug-in folder", {"vst/Ostin.so"}, "/abs", "vst/Ostin.so"},
        {"the user's ~/.vst", {"home/.vst/Ostin.so"}, "lib/vst", "home/.vst/Ostin.so"},
        {"nowhere: the first place, for the message", {}, "lib/vst", "prefix/bin/Ostin.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so files of an earlier one cannot be found.
        TempFolder folder;
        for (const char* file : c.present) {
            fs::create_directories(folder.file(file).parent_path());
            std::ofstream(folder.file(file)) << "plug-in";
        }
        // A relative folder is taken from the parent of the program's bin folder, so "lib/vst"
        // leads to prefix/lib/vst; an absolute one is used as it is.
        const std::string installed =
            std::string(c.installedDir) == "/abs" ? folder.file("vst").string() : std::string(c.installedDir);
        const std::string home = folder.file("home").string();
        const DefaultPluginPath found(folder.file("prefix/bin/ostin-render"), installed, home.c_str());
        EXPECT_EQ(fs::path(found.path()), folder.file(c.expected));
    }
}

TEST(DefaultPluginPathTest, NoHomeAndNoInstalledFolderLeaveOnlyTheProgramsOwn)
{
    // The cast gives both list entries one type, which the loop needs. An unset home and an empty
    // one must act alike.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        const DefaultPluginPath found("/opt/ostin/bin/ostin-render", "", home);
        ASSERT_EQ(found.candidates().size(), 1u);
        EXPECT_EQ(found.path(), "/opt/ostin/bin/Ostin.so");
    }
}

}  // namespace
