// The text of DATA/demo.script: the music entry, one line per texture, the line that
// ends the list, and the closing line.
#pragma once

#include <string>

std::string demoScriptText(const std::string& musicFile);
