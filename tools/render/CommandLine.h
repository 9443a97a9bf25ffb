// A small table-driven parser for "--name value", "--name=value" and "--flag" options.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CommandLine {
public:
    // A handler gets the option's value (empty for flags) and returns an error text, empty if fine.
    using Handler = std::function<std::string(const std::string& value)>;

    void addFlag(const std::string& name, const std::string& help, std::function<void()> apply);
    void addValue(const std::string& name, const std::string& valueName, const std::string& help,
                  Handler apply);

    // Applies the options in order; false with error() set on the first problem.
    bool parse(int argc, const char* const* argv);
    const std::string& error() const { return error_; }
    std::string usage(const std::string& program) const;

    // Strict conversions for handlers: the whole text must be a finite number.
    static bool toDouble(const std::string& text, double& out);
    static bool toInt(const std::string& text, long long& out);

private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for flags
        std::string help;
        Handler apply;
    };

    const Option* find(const std::string& name) const;
    bool fail(const std::string& message);

    std::vector<Option> options_;
    std::string error_;
};
