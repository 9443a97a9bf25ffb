// Finds a plug-in parameter by index, short name or long name, for --set on the command line.
#pragma once

#include <string>
#include <vector>

struct ParameterSetting {
    std::string key;  // an index or a name, as typed
    float value = 0.0f;  // normalized 0..1
};

// "KEY=VALUE" with VALUE a number from 0 to 1; the last '=' separates, so a name may hold one.
bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& error);

class ParameterNames {
public:
    // longName may be empty when only the plug-in's short name is known.
    void add(int index, const std::string& shortName, const std::string& longName);

    // The parameter's index, or -1 with a message: unknown, out of range or ambiguous.
    // Names compare without case and without surrounding blanks.
    int find(const std::string& key, std::string& error) const;
    int count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        int index;
        std::string shortName;
        std::string longName;
    };
    std::vector<Entry> entries_;
};
