// The settings folder shared by every instance, and replacing a file in it in one step.
#pragma once

#include <string>

// Forms the settings folder path and creates missing folders. The path ends in a separator;
// empty when the folder cannot be formed or created. An existing folder is returned whatever
// this user may do in it.
std::string ensureSettingsFolder();

// Moves source over target (which may exist) so that target is always either the old or the complete
// new file, flushed to disk first. False when it failed; source is then left in place.
bool replaceFile(const std::string& source, const std::string& target);
