// Stand-in until the composed module lands.
#include "tools/datagen/show_music.h"

const char* const kShowMusicFile = "vantle.xm";

bool writeShowMusic(const std::string&) { return false; }
