// The show's DATA folder, chosen once at start-up by the programs that play the show.
#pragma once

#include <string>

// Looks for the data folder (platform::findDataFolder) and puts the choice in use, so that
// the script and every DATA name in it resolve there. Returns "" when a folder holds a
// readable demo.script, else what was looked at ("no readable demo.script in A, B"); the
// first folder looked at is then in use and the script reader rejects it.
std::string useShowDataFolder();
