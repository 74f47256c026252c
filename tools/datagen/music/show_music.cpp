// Writes the show's music module into the data folder.
#include "tools/datagen/show_music.h"

#include "tools/datagen/music/show_module.h"
#include "tools/writers/byte_writer.h"

const char* const kShowMusicFile = "vantle.xm";

bool writeShowMusic(const std::string& dataDir) {
    std::vector<std::uint8_t> bytes = xmBytes(buildShowModule());
    if (bytes.empty()) return false;
    return writeFileBytes(dataDir + "/" + kShowMusicFile, bytes);
}
