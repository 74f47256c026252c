// The demo script reader: DATA\demo.script names the music file and the textures.
#pragma once

#include <string>

namespace DemoScript {

// Reads the whole script: yields the music file name, creates the texture bank and loads
// and uploads every texture entry. False when the script is not accepted.
bool read(std::string& musicFileName);

}  // namespace DemoScript
