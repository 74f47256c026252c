// A copy of the show's DATA folder whose pictures claim far more pixels than their files
// hold, for the tests that run the whole show on it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/texture_archive.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/zip_writer.h"

// Copies the DATA folder `data` into `folder` (which becomes the working folder) and
// damages "noise.jpg", "woman4_a.jpg" and "fahrrad.pcx": the two archive members claim
// 60000 x 60000 and 512 x 16385 pixels, the 17 kB PCX file 65535 x 16384.
inline bool writeDamagedData(const std::string& data, const std::string& folder) {
    std::error_code error;
    std::filesystem::copy(data, folder + "/DATA", std::filesystem::copy_options::recursive, error);
    if (error || chdir(folder.c_str()) != 0) return false;

    TextureArchive archive;
    if (!archive.open("tex.zip")) return false;
    ZipWriter zip;
    for (int i = 0; i < archive.count; ++i) {
        const std::string name = archive.entries[i].name;
        ByteBuffer bytes;
        const std::size_t length = archive.extract(name, bytes);
        std::vector<std::uint8_t> member(bytes.get(), bytes.get() + length);
        if (name == "noise.jpg") member = withJpegFrameSize(member, 60000, 60000);
        if (name == "woman4_a.jpg") member = withJpegFrameSize(member, 512, 16385);
        if (member.empty() || !zip.addDeflated(name, member)) return false;
    }
    archive.close();
    return writeFileBytes("DATA/tex.zip", zip.finish()) &&
           writeFileBytes("DATA/fahrrad.pcx", pcxClaiming(1, 65535, 16384, 16000));
}
