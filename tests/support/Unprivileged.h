// Runs part of a test as an account without privileges, as a user meets file permissions: root
// passes every mode check, so a test run as root drops to "nobody" in a child process.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace unprivileged {

inline bool isRoot() { return ::geteuid() == 0; }

// The account the child runs as when the tests run as root.
inline uid_t userId()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}
inline gid_t groupId()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_gid : 65534;
}

// Hands a path to the child's account (a folder of its own); as another user, nothing to do.
inline bool giveToChild(const std::filesystem::path& path)
{
    return !isRoot() || ::chown(path.c_str(), userId(), groupId()) == 0;
}

// Runs body in a child process, unprivileged; answers what body answered ("" for success), or
// why the child could not tell.
inline std::string run(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        if (isRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(groupId()) != 0 || ::setuid(userId()) != 0))
            answer = "could not drop privileges";
        else if (::geteuid() == 0)
            answer = "still root";
        else
            answer = body();
        const ssize_t written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + answer;
    return answer;
}

}  // namespace unprivileged
