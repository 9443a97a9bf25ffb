// Starting and stopping Xvfb, without touching displays that are in use.
#include "tests/editor/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

const char* findXvfb()
{
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(path, X_OK) == 0)
            return path;
    return nullptr;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

XvfbServer::XvfbServer()
{
    if (findXvfb() == nullptr) {
        reason = "Xvfb is not installed";
        return;
    }
    const int first = 40 + static_cast<int>(getpid() % 200);
    for (int i = 0; i < 60 && !running(); ++i)
        tryStart(first + i);
    if (!running())
        reason = "Xvfb did not start on any free display";
}

bool XvfbServer::tryStart(int number)
{
    const std::string n = std::to_string(number);
    if (exists("/tmp/.X" + n + "-lock") || exists("/tmp/.X11-unix/X" + n))
        return false;
    const std::string name = ":" + n;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execl(findXvfb(), "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;  // it gave up, for example because another one took the number
        if (Display* probe = XOpenDisplay(name.c_str())) {
            XCloseDisplay(probe);
            pid = child;
            displayName = name;
            setenv("DISPLAY", name.c_str(), 1);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
