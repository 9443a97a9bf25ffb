// Runs a program with arguments, no shell in between, and collects its exit and its output.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    bool started = false;
    int exitCode = -1;   // valid when the program exited
    int signal = 0;      // non-zero when a signal ended it
    std::string out;
    std::string err;

    bool exitedWith(int code) const { return started && signal == 0 && exitCode == code; }
};

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments);
