// The assignments file and the settings folder, with real files in a temporary configuration folder.
#include "params/MidiAssignmentsFile.h"
#include "platform/os/SettingsFolder.h"
#include "tests/params/AssignmentPairs.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Sets an environment variable for the lifetime of the object and restores it afterwards.
class ScopedEnvironment
{
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do. A value of nullopt means the variable is unset, which differs from
    // setting it to an empty string.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // The old value is copied before the change, since the pointer from getenv may not survive
        // setenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An empty old_ means the variable did not exist, so it is removed again and not left
        // behind as an empty string.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern then holds the real name. On failure path_ stays empty, which the fixture
        // checks.
        std::string pattern = (fs::temp_directory_path() / "ostin-params-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TemporaryFolder()
    {
        // The error_code overload reports file system errors without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class MidiAssignmentsFile : public ::testing::Test
{
protected:
    // temporary_ is declared before config_, so its path exists when the variable is set.
    // Destruction runs the other way: the environment is restored before the folder is removed.
    MidiAssignmentsFile() : config_("XDG_CONFIG_HOME", temporary_.path().string()) {}

    void SetUp() override
    {
        ASSERT_FALSE(temporary_.path().empty());
        folder_ = ensureSettingsFolder();
        // The trailing slash is part of the contract: callers append a file name straight to the
        // returned string.
        ASSERT_EQ(temporary_.path().string() + "/Brightmoor/", folder_);
    }

    fs::path filePath() const { return fs::path(folder_) / kMidiAssignmentsFileName; }

    void writeFile(const std::string& contents) const
    {
        // Binary mode keeps bytes such as "\r\n" as given. The temporary stream closes at the end
        // of the statement, so a load that follows sees the full contents.
        std::ofstream(filePath(), std::ios::binary) << contents;
    }

    // An absent file also reads as "", so a test that means an empty file has to check separately
    // that it exists.
    std::string readFile() const
    {
        std::ifstream in(filePath(), std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

    // The directory iterator gives no set order; comparing the list directly works because the
    // expected listing has a single name.
    std::vector<std::string> folderListing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Saves with the real replaceFile; tests of a failing replacement call saveMidiAssignments
    // with their own.
    bool save(const MidiAssignmentTable& table) const { return saveMidiAssignments(table, folder_, replaceFile); }

    TemporaryFolder temporary_;
    ScopedEnvironment config_;
    std::string folder_;
};

// A line holds parameter then controller, while Pairs holds them the other way round: "168 7"
// becomes {7, 168}. Parameter 12 comes second in the file and must stay second through load and
// save.
TEST_F(MidiAssignmentsFile, TwoParametersOnOneControllerKeepTheirOrder)
{
    writeFile("168 7\n12 7\n");
    MidiAssignmentTable table;
    ASSERT_TRUE(loadMidiAssignments(table, folder_));
    EXPECT_EQ((Pairs{{7, 168}, {7, 12}}), pairsOf(table));
    ASSERT_TRUE(save(table));
    EXPECT_EQ("168 7\n12 7\n", readFile());
}

// assign takes the controller first. Controller 7 is added second but written first, while 175
// stays before 12 on controller 74 because it was assigned earlier.
TEST_F(MidiAssignmentsFile, ParameterIsWrittenBeforeControllerInControllerOrder)
{
    MidiAssignmentTable table;
    table.assign(74, 175);
    table.assign(7, 168);
    table.assign(74, 12);
    ASSERT_TRUE(save(table));
    EXPECT_EQ("168 7\n175 74\n12 74\n", readFile());
}

// A controller of -1 makes the line no assignment, and it must not end the reading: the next line
// still gives {3, 6}.
TEST_F(MidiAssignmentsFile, NoControllerLinesAreSkippedAndReadingGoesOn)
{
    writeFile("5 -1\n6 3\n");
    MidiAssignmentTable table;
    ASSERT_TRUE(loadMidiAssignments(table, folder_));
    EXPECT_EQ((Pairs{{3, 6}}), pairsOf(table));
}

// A failed load returns false without clearing, so the assignment {1, 2} survives both a missing
// file and an empty folder name.
TEST_F(MidiAssignmentsFile, MissingFileLeavesTheTableAsItWas)
{
    MidiAssignmentTable fresh;
    EXPECT_FALSE(loadMidiAssignments(fresh, folder_));
    EXPECT_EQ(0u, fresh.size());
    MidiAssignmentTable used;
    used.assign(1, 2);
    EXPECT_FALSE(loadMidiAssignments(used, folder_));
    EXPECT_EQ((Pairs{{1, 2}}), pairsOf(used));
    EXPECT_FALSE(loadMidiAssignments(used, ""));
    EXPECT_EQ(1u, used.size());
}

TEST_F(MidiAssignmentsFile, UnlearningTheLastAssignmentLeavesAnEmptyFile)
{
    MidiAssignmentTable table;
    table.assign(10, 175);
    ASSERT_TRUE(save(table));
    EXPECT_EQ("175 10\n", readFile());
    table.removeParameter(175);
    ASSERT_TRUE(save(table));
    EXPECT_TRUE(fs::exists(filePath()));
    EXPECT_EQ("", readFile());
    MidiAssignmentTable reloaded;
    // The entry put in beforehand shows that a successful load replaces the table: the empty file
    // returns true and removes {1, 1}, unlike a missing file.
    reloaded.assign(1, 1);
    EXPECT_TRUE(loadMidiAssignments(reloaded, folder_));
    EXPECT_EQ(0u, reloaded.size()) << "an empty file means no assignments";
}

TEST_F(MidiAssignmentsFile, HandEditedGarbageIsSkippedLineByLine)
{
    // The line is far longer than a usual line buffer. A reader that cut it into pieces could take
    // a tail such as "7 1" for a valid assignment.
    const std::string longLine(10000, '7');
    writeFile("abc\n"
              "1 1\n"
              "12\n"
              "\n"
              "   \n"
              "12 7 9\n"
              "2 2\n"
              "99999999999999999999 7\n"
              "12 99999999999999999999\n"
              "12 200\n"
              "12 128\n"
              "12 -5\n"
              "183 7\n"
              "-1 7\n"
              "12x 7\n"
              "12 7x\n"
              "0x10 7\n"
              "12,7\n" +
              longLine + " 1\n"
              "3 4\r\n"
              "3\t5\n"
              "  4 6  \n"
              "0 127\n"
              "182 0\n"
              "1 1\n"
              "9 9"); // no newline at the end
    MidiAssignmentTable table;
    ASSERT_TRUE(loadMidiAssignments(table, folder_));
    // Accepted lines have exactly two whole numbers, parameter 0 to 182 and controller 0 to 127,
    // with spaces, a tab or a carriage return allowed around them. "182 0" and "0 127" sit on the
    // limits, while "183 7" and "12 128" are just past them. The repeated "1 1" gives one entry,
    // and "9 9" counts without a final newline.
    EXPECT_EQ((Pairs{{0, 182}, {1, 1}, {2, 2}, {4, 3}, {5, 3}, {6, 4}, {9, 9}, {127, 0}}), pairsOf(table));
}

TEST_F(MidiAssignmentsFile, SaveThenLoadRoundTrips)
{
    MidiAssignmentTable table;
    // 37 shares no factor with 128, nor 11 with 183, so the 50 controllers and the 50 parameters
    // are each distinct. For i = 17 the pair is 629 % 128 = 117 and 187 % 183 = 4.
    for (int i = 0; i < 50; ++i)
        table.assign((i * 37) % 128, (i * 11) % 183);
    ASSERT_TRUE(save(table));
    MidiAssignmentTable reloaded;
    ASSERT_TRUE(loadMidiAssignments(reloaded, folder_));
    EXPECT_EQ(pairsOf(table), pairsOf(reloaded));
}

// The first save creates the file and the second replaces it; both paths must end with just the
// final name in the folder.
TEST_F(MidiAssignmentsFile, SaveLeavesNoTemporaryFileBehind)
{
    MidiAssignmentTable table;
    table.assign(7, 168);
    ASSERT_TRUE(save(table));
    ASSERT_TRUE(save(table));
    EXPECT_EQ(std::vector<std::string>{kMidiAssignmentsFileName}, folderListing());
}

TEST_F(MidiAssignmentsFile, FailedReplaceKeepsThePreviousFile)
{
    writeFile("168 7\n");
    MidiAssignmentTable table;
    table.assign(1, 1);
    // Stands in for a replacement step that fails after the new contents have been written beside
    // the old file. The save must then return false, remove its temporary file and leave the old
    // text in place.
    const FileReplacer failing = [](const std::string&, const std::string&) { return false; };
    EXPECT_FALSE(saveMidiAssignments(table, folder_, failing));
    EXPECT_EQ("168 7\n", readFile());
    EXPECT_EQ(std::vector<std::string>{kMidiAssignmentsFileName}, folderListing()) << "temporary file removed";
    // A null replacer counts as a failure too and must not be called.
    EXPECT_FALSE(saveMidiAssignments(table, folder_, nullptr));
    EXPECT_EQ("168 7\n", readFile());
}

// Saving never creates the folder; that is the job of ensureSettingsFolder. An empty name, a
// missing folder and a path through a plain file must each return false.
TEST_F(MidiAssignmentsFile, MissingOrUnwritableFolderChangesNothing)
{
    MidiAssignmentTable table;
    table.assign(1, 1);
    EXPECT_FALSE(saveMidiAssignments(table, "", replaceFile));
    EXPECT_FALSE(saveMidiAssignments(table, folder_ + "missing/", replaceFile));
    EXPECT_FALSE(fs::exists(fs::path(folder_) / "missing"));
    // A folder of that name that is a file.
    std::ofstream(fs::path(folder_) / "plain") << "x";
    EXPECT_FALSE(saveMidiAssignments(table, folder_ + "plain/", replaceFile));
    EXPECT_EQ(1u, table.size());
}

TEST(SettingsFolder, CreatesEveryMissingLevelUnderTheConfigurationFolder)
{
    TemporaryFolder temporary;
    // Neither a nor b exists yet, so the call has to create three levels, not just the last.
    const std::string base = (temporary.path() / "a" / "b").string();
    ScopedEnvironment config("XDG_CONFIG_HOME", base);
    EXPECT_EQ(base + "/Brightmoor/", ensureSettingsFolder());
    EXPECT_TRUE(fs::is_directory(base + "/Brightmoor"));
    EXPECT_EQ(base + "/Brightmoor/", ensureSettingsFolder()) << "an existing folder is used as it is";
}

TEST(SettingsFolder, FallsBackToHomeConfig)
{
    TemporaryFolder temporary;
    ScopedEnvironment home("HOME", temporary.path().string());
    // Unset, empty and relative values are all passed over in favour of .config under HOME. The
    // first round creates the folder and the later ones find it there.
    for (const std::optional<std::string>& xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                                  std::optional<std::string>("relative/path")})
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(temporary.path().string() + "/.config/Brightmoor/", ensureSettingsFolder());
    }
    // Using the relative value would have created this folder in the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(SettingsFolder, UnusableFolderGivesAnEmptyPath)
{
    TemporaryFolder temporary;
    // A plain file stands where the configuration folder should be, so no folder can be created
    // below it.
    std::ofstream(temporary.path() / "file") << "x";
    {
        // The inner block restores the variable before the second half of the test changes it
        // again.
        ScopedEnvironment config("XDG_CONFIG_HOME", (temporary.path() / "file").string());
        EXPECT_EQ("", ensureSettingsFolder());
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment home("HOME", std::nullopt);
    // With neither variable set there is no base to build on, and the answer is an empty path,
    // which load and save both refuse.
    EXPECT_EQ("", ensureSettingsFolder());
}

TEST(SettingsFolder, ReplaceFileOverwritesAnExistingTarget)
{
    TemporaryFolder temporary;
    const fs::path source = temporary.path() / "new";
    const fs::path target = temporary.path() / "old";
    std::ofstream(source) << "new";
    std::ofstream(target) << "old";
    EXPECT_TRUE(replaceFile(source.string(), target.string()));
    // The source is moved, not copied, so a successful replacement leaves nothing to tidy up.
    EXPECT_FALSE(fs::exists(source));
    std::ifstream in(target);
    std::string contents;
    in >> contents;
    EXPECT_EQ("new", contents);
    EXPECT_FALSE(replaceFile((temporary.path() / "absent").string(), target.string()));
}
// Settings folders this user may read but not write: a folder of its own made read-only, and a
// shared one that another account owns.
struct ReadOnlyFolder
{
    const char* name;
    // True passes the folder on through giveToChild; false leaves it with the account that runs
    // the test.
    bool ownFolder;
    fs::perms mode;
};
// Mode 555 denies writing even to the owner, while 755 denies it only to other accounts, so the
// second case needs a different owner.
constexpr ReadOnlyFolder kReadOnlyFolders[] = {
    {"own folder, mode 555", true, fs::perms(0555)},
    {"another account's folder, mode 755", false, fs::perms(0755)},
};

// Lays out base/Brightmoor with the file (mode 644) as the case has it; false when this account
// cannot arrange it (a folder of another account needs root to give it away).
bool layOutReadOnlyFolder(const fs::path& base, const ReadOnlyFolder& folder, const std::string& contents)
{
    if (!folder.ownFolder && !unprivileged::isRoot())
        return false;
    // mkdtemp creates the folder for its owner alone, so it is opened up here; otherwise another
    // account could not reach the settings folder inside.
    fs::permissions(base, fs::perms(0755));
    const fs::path settings = base / "Brightmoor";
    fs::create_directories(settings);
    std::ofstream(settings / kMidiAssignmentsFileName, std::ios::binary) << contents;
    fs::permissions(settings / kMidiAssignmentsFileName, fs::perms(0644));
    if (folder.ownFolder && !unprivileged::giveToChild(settings))
        return false;
    // The mode comes last, because an ordinary owner could no longer create the file in a folder
    // of mode 555.
    fs::permissions(settings, folder.mode);
    return true;
}

TEST(SettingsFolder, ReadOnlyFolderIsReadAndASaveThereFailsKeepingTheFile)
{
    for (const ReadOnlyFolder& folder : kReadOnlyFolders)
    {
        SCOPED_TRACE(folder.name);
        TemporaryFolder temporary;
        const std::string contents = "168 7\n12 7\n";
        if (!layOutReadOnlyFolder(temporary.path(), folder, contents))
        {
            std::printf("skipped as this account: %s\n", folder.name);
            // A case that this account cannot arrange is reported and passed over, not failed.
            continue;
        }
        ScopedEnvironment config("XDG_CONFIG_HOME", temporary.path().string());
        const std::string settings = temporary.path().string() + "/Brightmoor/";
        // The steps answer with a string: the first one that goes wrong names itself, and an empty
        // answer means that they all held.
        const std::string answer = unprivileged::run([&]() -> std::string {
            if (ensureSettingsFolder() != settings)
                return "the folder was not used";
            MidiAssignmentTable table;
            if (!loadMidiAssignments(table, settings) || pairsOf(table) != Pairs{{7, 168}, {7, 12}})
                return "the assignments were not read";
            // Makes the table differ from the file, so a save that did get through would show in
            // the contents compared below.
            table.assign(9, 9);
            if (saveMidiAssignments(table, settings, replaceFile))
                return "a save that could not write reported success";
            return "";
        });
        EXPECT_EQ("", answer);
        std::ifstream in(settings + kMidiAssignmentsFileName, std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(contents, kept.str()) << "the file is kept as it was";
        EXPECT_EQ(1, std::distance(fs::directory_iterator(settings), fs::directory_iterator())) << "nothing left beside it";
        // Gives the owner write permission back, so that the TemporaryFolder destructor can delete
        // what is inside.
        fs::permissions(settings, fs::perms(0755));
    }
}
} // namespace
