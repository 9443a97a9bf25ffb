// A private X server for a test: Xvfb on a free display, DISPLAY set to it.
#pragma once

#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    // Starts Xvfb; running() tells whether it came up (false without Xvfb installed).
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid > 0; }
    const std::string& name() const { return displayName; }
    const std::string& whyNot() const { return reason; }

private:
    bool start();

    pid_t pid = -1;
    std::string displayName;
    std::string reason;
};
