// Reading and writing the controller assignments file shared by every instance.
#pragma once

#include "params/MidiAssignmentTable.h"

#include <string>

constexpr const char* kMidiAssignmentsFileName = "Ostin MIDI Assignments.txt";

// Moves a finished temporary file over the assignments file in one step (see platform/os/SettingsFolder.h).
using FileReplacer = bool (*)(const std::string& source, const std::string& target);

// Replaces the table by the file's assignments. Lines that are not two integers "parameter controller",
// parameters outside 0..182 and controllers outside 0..127 are skipped. An empty folder (no settings folder)
// or a missing file leaves the table unchanged and returns false.
bool loadMidiAssignments(MidiAssignmentTable& table, const std::string& folder);

// Writes the table as "%d %d\n" lines (parameter first) in table order into a temporary file in folder and
// moves it over the old file with replace, so a failed save leaves the previous file intact.
bool saveMidiAssignments(const MidiAssignmentTable& table, const std::string& folder, FileReplacer replace);
