// A settings folder of the test's own whose assignments file gives every controller three
// parameters: its voice's FX Send, the Filter Frequency and FX Mute (384 assignments).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "params/MidiAssignmentsFile.h"
#include "params/ParameterLayout.h"
#include "tests/tools/TempFolder.h"

inline std::vector<int32_t> assignedParameters(int controller)
{
    return {ostin::mixerParameter(controller % ostin::kVoiceCount, ostin::kMixerFxSend), ostin::kFilterFrequency,
            ostin::kFxMute};
}

// 123 and 126 are mode messages, never applied.
inline bool isUsableController(int controller) { return controller != 123 && controller != 126; }

// Effects built while it lives read its file.
class AssignedControllers {
public:
    AssignedControllers()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            previous = old;
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        std::filesystem::create_directories(folder.path() / "Brightmoor");
        std::ofstream file(folder.path() / "Brightmoor" / kMidiAssignmentsFileName);
        for (int c = 0; c < 128; ++c)
            for (int32_t p : assignedParameters(c))
                file << p << ' ' << c << '\n';
    }
    ~AssignedControllers()
    {
        if (previous)
            ::setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    AssignedControllers(const AssignedControllers&) = delete;
    AssignedControllers& operator=(const AssignedControllers&) = delete;

private:
    TempFolder folder;
    std::optional<std::string> previous;
};
