// CommandLine: option lookup, value splitting, usage text and strict number conversions.
#include "tools/render/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

void CommandLine::addFlag(const std::string& name, const std::string& help, std::function<void()> apply)
{
    options_.push_back({name, "", help, [apply](const std::string&) {
                            apply();
                            return std::string();
                        }});
}

void CommandLine::addValue(const std::string& name, const std::string& valueName, const std::string& help,
                           Handler apply)
{
    options_.push_back({name, valueName, help, std::move(apply)});
}

// If a name is registered twice, the first entry is found.
const CommandLine::Option* CommandLine::find(const std::string& name) const
{
    for (const Option& option : options_)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool CommandLine::fail(const std::string& message)
{
    error_ = message;
    return false;
}

bool CommandLine::parse(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i] != nullptr ? argv[i] : "";
        std::string value;
        bool hasInlineValue = false;
        const std::size_t equals = word.find('=');
        // Splits at the first equals sign: "--out=a=b.wav" gives "--out" and "a=b.wav".
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            hasInlineValue = true;
        }
        const Option* option = find(word);
        if (option == nullptr)
            return fail("unknown option " + word);
        if (option->valueName.empty() && hasInlineValue)
            return fail(word + " takes no value");
        if (!option->valueName.empty() && !hasInlineValue) {
            if (i + 1 >= argc || argv[i + 1] == nullptr)
                return fail(word + " needs " + option->valueName);
            // Takes the next word whatever it looks like, so a negative number can be a value.
            value = argv[++i];
        }
        // Handlers run at once, so options before a faulty one have already taken effect.
        const std::string problem = option->apply(value);
        if (!problem.empty())
            return fail(word + ": " + problem);
    }
    return true;
}

std::string CommandLine::usage(const std::string& program) const
{
    std::ostringstream text;
    text << "usage: " << program << " [options]\n";
    for (const Option& option : options_) {
        std::string left = "  " + option.name;
        if (!option.valueName.empty())
            left += " " + option.valueName;
        text << left;
        for (std::size_t column = left.size(); column < 30; ++column)
            text << ' ';
        text << ' ' << option.help << '\n';
    }
    return text.str();
}

bool CommandLine::toDouble(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Rejects trailing text as in "12x", out-of-range numbers such as "1e999", and "inf" or "nan",
    // which strtod accepts.
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool CommandLine::toInt(const std::string& text, long long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed: "010" is ten, and "0x10" fails at the x.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    out = value;
    return true;
}
