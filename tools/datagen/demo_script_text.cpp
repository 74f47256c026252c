// Builds demo.script from the texture list. The reader finds keywords anywhere in an
// upper-cased line, so the remarks here avoid every keyword (no "load" in any form).
#include "tools/datagen/demo_script_text.h"

#include "tools/datagen/texture_list.h"

std::string demoScriptText(const std::string& musicFile) {
    std::string text;
    text += "Vantle - pictures and music of the show\n";
    text += "SETUP START\n";
    // The show opens the music relative to its working directory, where DATA lies.
    text += "LOAD 'DATA\\" + musicFile + "' AS MUSIC\n";
    text += "\n";
    for (const TextureEntry& entry : textureList()) {
        if (!entry.key) continue;  // archive-only pictures (the portrait's mask)
        text += "LOAD '" + std::string(entry.file) + "' '" + entry.key + "' AS TEXTURE";
        if (entry.mipmap) text += " AUTO MIPMAP";
        text += "\n";
    }
    text += "LOAD END\n";
    text += "SETUP END\n";
    return text;
}
