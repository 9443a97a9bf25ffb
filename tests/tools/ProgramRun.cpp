// Runs a program with arguments, no shell in between, and collects its exit and its output.
#include "tests/tools/ProgramRun.h"

#include "tests/tools/TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// Starts a child process with its output sent to two temporary files, waits for it, then reads
// both files back through slurp. Files are used rather than pipes, so a child with much output
// cannot block on a full pipe while the parent waits.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    ProgramRun run;
    TempFolder folder;
    const std::string outPath = folder.file("stdout").string();
    const std::string errPath = folder.file("stderr").string();

    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until execv.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        return run;
    }
    // The child leaves through _exit, so it neither flushes buffers copied from the test process
    // nor runs its destructors.
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return run;
    }
    // Means that the child was forked and waited for; a program that could not be executed still
    // gets here, with exit code 127.
    run.started = true;
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}
