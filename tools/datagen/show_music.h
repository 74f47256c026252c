// The show's music module, composed and synthesised by our own code.
#pragma once

#include <string>

// File name of the music inside DATA, as the demo script names it.
extern const char* const kShowMusicFile;

// Writes the module into `dataDir`; false when it cannot be written.
bool writeShowMusic(const std::string& dataDir);
