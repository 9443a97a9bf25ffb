// Counts passed and failed checks for a test program without a test framework, and prints failures.
#pragma once

#include <cstdio>
#include <string>

class CheckTally {
public:
    // Records one check; a failure prints what was checked, where, and what was seen.
    bool expect(bool ok, const std::string& what, const std::string& seen = std::string())
    {
        if (ok) {
            ++passed_;
            return true;
        }
        ++failed_;
        std::printf("FAILED [%s] %s%s%s\n", group_.c_str(), what.c_str(), seen.empty() ? "" : ": ",
                    seen.c_str());
        return false;
    }

    // Names the checks that follow, so failures say which part of the run they belong to.
    void group(const std::string& name)
    {
        group_ = name;
        std::printf("-- %s\n", name.c_str());
    }

    int passed() const { return passed_; }
    int failed() const { return failed_; }

    // The closing line CI reads; returns the process exit status.
    int finish() const
    {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        std::fflush(stdout);
        return failed_ == 0 && passed_ > 0 ? 0 : 1;
    }

private:
    std::string group_;
    int passed_ = 0;
    int failed_ = 0;
};
