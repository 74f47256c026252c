// Draws every picture, encodes it (JPEG into tex.zip, or PCX beside it), writes the
// script, the scenes and the music. Every step is seeded, so each run writes the same bytes.
#include "tools/datagen/data_folder.h"

#include "tools/datagen/demo_script_text.h"
#include "tools/datagen/pictures/style.h"
#include "tools/datagen/scenes/scenes.h"
#include "tools/datagen/show_music.h"
#include "tools/datagen/texture_list.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/pcx_writer.h"
#include "tools/writers/zip_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// The JPEG quality used for every picture that goes into tex.zip.
constexpr int kJpegQuality = 90;

// Reports the failed path itself, so callers only need to return false.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (writeFileBytes(path, bytes)) return true;
    std::fprintf(stderr, "vantle-datagen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Builds 256 entries of three bytes each (768 bytes). Entry i takes the sepia tone of i / 255.
// Above level 0.9 it is blended linearly toward white: entry 255 (level 1.0) becomes pure white,
// and entry 242 (about 0.95) is roughly halfway there.
std::vector<std::uint8_t> pcxPalette() {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        const float level = i / 255.0f;
        style::Rgb tone = style::sepia(level);
        const float toWhite = level > 0.9f ? (level - 0.9f) / 0.1f : 0.0f;
        tone = {tone.r + (1 - tone.r) * toWhite, tone.g + (1 - tone.g) * toWhite, tone.b + (1 - tone.b) * toWhite};
        for (float channel : {tone.r, tone.g, tone.b}) palette.push_back(std::uint8_t(std::lround(channel * 255)));
    }
    return palette;
}

// Expects `rgb` to hold width * height * 3 bytes.
std::vector<std::uint8_t> pcxIndices(const Picture& picture) {
    std::vector<std::uint8_t> indices(std::size_t(picture.width) * picture.height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* rgb = &picture.rgb[i * 3];
        // The weights 77 + 151 + 28 add up to 256, so the shift gives a weighted grey in 0..255.
        // White (255, 255, 255) maps to 255, the palette's white entry.
        indices[i] = std::uint8_t((rgb[0] * 77 + rgb[1] * 151 + rgb[2] * 28) >> 8);
    }
    return indices;
}

bool writeDataFolder(const std::string& dir) {
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "vantle-datagen: cannot make %s\n", dir.c_str());
        return false;
    }
    ZipWriter archive;
    // The texture list is walked in a fixed order, so the archive's entries and bytes come out the
    // same on each run.
    for (const TextureEntry& entry : textureList()) {
        const Picture picture = entry.draw();
        if (isPcxFile(entry.file)) {
            // The palette is rebuilt for every PCX picture, and each time it is identical.
            const auto bytes = encodePcx(pcxIndices(picture), pcxPalette(), picture.width, picture.height);
            if (!writeFile(dir + "/" + entry.file, bytes)) return false;
        } else if (!archive.addDeflated(entry.file, encodeJpeg(picture.rgb, picture.width, picture.height,
                                                                kJpegQuality), 6)) {
            std::fprintf(stderr, "vantle-datagen: cannot add %s to tex.zip\n", entry.file);
            return false;
        }
    }
    // An empty result from finish is taken as the archive failing.
    const std::vector<std::uint8_t> zip = archive.finish();
    if (zip.empty() || !writeFile(dir + "/tex.zip", zip)) return false;
    const std::string script = demoScriptText(kShowMusicFile);
    if (!writeFile(dir + "/demo.script", std::vector<std::uint8_t>(script.begin(), script.end()))) return false;
    // Each scene builds its own bytes, and the first file that cannot be written stops the folder.
    for (const SceneFile& scene : showScenes()) {
        if (!writeFile(dir + "/" + scene.file, scene.build())) return false;
    }
    // Without its music the show still runs, silently, so a missing module is reported
    // but does not fail the folder.
    if (!writeShowMusic(dir)) std::fprintf(stderr, "vantle-datagen: no music written into %s\n", dir.c_str());
    // Reaches true even when the music could not be written.
    return true;
}
