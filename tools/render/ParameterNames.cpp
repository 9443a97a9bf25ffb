// Finds a plug-in parameter by index, short name or long name, for --set on the command line.
#include "tools/render/ParameterNames.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Splits a KEY=VALUE text and resolves the key to a parameter index. parseParameterSetting()
// checks the form and the number but keeps the key as typed; find() later decides whether it is an
// index or one of the names stored by add(). Stored names and the key sought both pass through
// folded(), so a plain comparison ignores case and surrounding blanks. Failures are reported as
// false or -1 with a message in the caller's error text.
std::string folded(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    std::string result;
    for (size_t i = begin; i < end; ++i) {
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
    }
    return result;
}

// At most nine digits, so the value fits a 32-bit long and int; a longer run of digits is looked
// up as a name.
bool isIndex(const std::string& key)
{
    const std::string trimmed = folded(key);
    if (trimmed.empty() || trimmed.size() > 9) {
        return false;
    }
    for (char c : trimmed) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& error)
{
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        error = "--set needs INDEX=VALUE or NAME=VALUE, got \"" + text + "\"";
        return false;
    }
    const std::string valueText = text.substr(equals + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(valueText.c_str(), &end);
    // errno catches values out of double's range, *end catches trailing text such as "0.5x", and
    // the negated range also refuses NaN.
    if (errno != 0 || end == valueText.c_str() || *end != '\0' || !(value >= 0.0 && value <= 1.0)) {
        error = "--set value \"" + valueText + "\" is not a normalized value from 0 to 1";
        return false;
    }
    setting.key = text.substr(0, equals);
    setting.value = static_cast<float>(value);
    return true;
}

void ParameterNames::add(int index, const std::string& shortName, const std::string& longName)
{
    entries_.push_back({index, folded(shortName), folded(longName)});
}

int ParameterNames::find(const std::string& key, std::string& error) const
{
    if (isIndex(key)) {
        // The untrimmed key works here: strtol skips leading blanks and stops at trailing ones.
        const long index = std::strtol(key.c_str(), nullptr, 10);
        if (index >= count()) {
            error = "parameter index " + folded(key) + " is out of range: the plug-in has " +
                    std::to_string(count()) + " parameters (0 to " + std::to_string(count() - 1) + ")";
            return -1;
        }
        return static_cast<int>(index);
    }
    const std::string name = folded(key);
    int found = -1;
    for (const Entry& e : entries_) {
        // Stored long names may be empty, so without the first test a blank key would match them.
        if (name.empty() || (e.shortName != name && e.longName != name)) {
            continue;
        }
        // One parameter matching by both its names is no conflict; only a second, different index
        // is.
        if (found >= 0 && found != e.index) {
            error = "parameter name \"" + key + "\" is ambiguous: it names parameters " + std::to_string(found) +
                    " and " + std::to_string(e.index) + "; use the index";
            return -1;
        }
        found = e.index;
    }
    if (found < 0) {
        error = "no parameter is named \"" + key + "\" (see --info for the names)";
    }
    return found;
}
