// Starting and stopping a private Xvfb on a display it chooses itself.
#include "tests/editor/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

const char* findXvfb()
{
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(path, X_OK) == 0)
            return path;
    return nullptr;
}

}  // namespace

XvfbServer::XvfbServer()
{
    if (findXvfb() == nullptr) {
        reason = "Xvfb is not installed";
        return;
    }
    if (!start())
        reason = "Xvfb did not start";
}

// Xvfb picks a free display itself and names it through a pipe once it accepts clients:
// choosing a number here could race with another server starting on it and connect to that one.
// -noreset: by default the server resets when its last client leaves, and a test connecting
// during that reset is refused.
bool XvfbServer::start()
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        execl(findXvfb(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
              "-noreset", nullptr);
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        pollfd wait{ready[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number.push_back(c);
    }
    close(ready[0]);
    const std::string name = ":" + number;
    Display* probe = number.empty() ? nullptr : XOpenDisplay(name.c_str());
    if (probe == nullptr) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return false;
    }
    XCloseDisplay(probe);
    pid = child;
    displayName = name;
    setenv("DISPLAY", name.c_str(), 1);
    return true;
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
