// Benchmark: loading 30 JPEG textures of 256 x 256 to 512 x 512 from one archive, in ms per
// texture, beside decoding the same JPEG bytes alone and opening and listing the archive
// alone, so the cost of reopening the archive for every texture is visible.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/jpeg_decoder.h"
#include "assets/texture_archive.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/zip_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each texture is loaded once per round, so the per-texture figures are means over 30 × 3 = 90
// loads.
constexpr int textureCount = 30;
constexpr int rounds = 3;

// A busy procedural picture, so that the JPEG data are of a realistic size.
std::vector<std::uint8_t> picture(int width, int height, int seed) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float wave = std::sin(x * 0.05f + seed) * std::cos(y * 0.07f - seed);
            int noise = (x * 7919 + y * 104729 + seed * 31) % 61;
            rgb.push_back(static_cast<std::uint8_t>(128 + wave * 100 + noise / 2));
            rgb.push_back(static_cast<std::uint8_t>((x ^ y) + seed * 9));
            rgb.push_back(static_cast<std::uint8_t>(y * 255 / height));
        }
    return rgb;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const int sides[][2] = {{256, 256}, {512, 256}, {256, 512}, {512, 512}};
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> jpegs;
    ZipWriter zip;
    std::size_t pixelTotal = 0;
    for (int i = 0; i < textureCount; ++i) {
        const int width = sides[i % 4][0];
        const int height = sides[i % 4][1];
        names.push_back("texture" + std::to_string(i) + ".jpg");
        // The encoded bytes are kept so the decode-only timing works on exactly the bytes stored
        // in the archive.
        jpegs.push_back(encodeJpeg(picture(width, height, i), width, height, 85));
        zip.addDeflated(names.back(), jpegs.back());
        pixelTotal += static_cast<std::size_t>(width) * height;
    }
    const std::vector<std::uint8_t> archive = zip.finish();

    TempFolder folder("vantle-bench-textures");
    std::filesystem::create_directories(folder.path() + "/DATA");
    // The archive goes to DATA/tex.zip under the temporary folder, which then becomes the working
    // directory; the loaders below are given only "tex.zip".
    if (!writeFileBytes(folder.path() + "/DATA/tex.zip", archive) ||
        chdir(folder.path().c_str()) != 0) {
        std::fprintf(stderr, "cannot write the archive in %s\n", folder.path().c_str());
        return 1;
    }

    double loadMs = 0, decodeMs = 0, openMs = 0, extractMs = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < textureCount; ++i) {
            std::vector<unsigned char> rgb;
            int width = 0, height = 0;
            Clock::time_point start = Clock::now();
            // A failed load is reported but its time still counts.
            if (!loadArchiveImage("tex.zip", names[i], rgb, width, height))
                std::fprintf(stderr, "%s did not load\n", names[i].c_str());
            loadMs += msSince(start);

            start = Clock::now();
            DecodedImage image;
            decodeJpegFromMemory(jpegs[i].data(), jpegs[i].size(), image);
            decodeMs += msSince(start);

            start = Clock::now();
            // Opening and closing without extracting isolates the archive's open and listing cost,
            // and the next block adds one extraction to it.
            TextureArchive listing;
            listing.open("tex.zip");
            listing.close();
            openMs += msSince(start);

            start = Clock::now();
            TextureArchive reading;
            ByteBuffer member;
            reading.open("tex.zip");
            reading.extract(names[i], member);
            reading.close();
            extractMs += msSince(start);
        }
    }
    const double loads = static_cast<double>(textureCount) * rounds;
    std::printf("texture loading: %d JPEG members (%.1f Mpixel, archive %.1f KiB), %d rounds\n",
                textureCount, pixelTotal / 1e6, archive.size() / 1024.0, rounds);
    std::printf("  loadArchiveImage        %8.3f ms per texture\n", loadMs / loads);
    std::printf("  decode of the bytes     %8.3f ms per texture\n", decodeMs / loads);
    // Subtracting the decode-only time leaves what archive access and copying add to each texture.
    std::printf("  beyond the decode       %8.3f ms per texture (archive, copies)\n",
                (loadMs - decodeMs) / loads);
    std::printf("  open and list only      %8.3f ms per texture\n", openMs / loads);
    std::printf("  open, list and extract  %8.3f ms per texture\n", extractMs / loads);
    // Dividing by rounds rather than loads gives the time of one full pass over all 30 textures.
    std::printf("  all 30 from the archive %8.1f ms\n", loadMs / rounds);

    return 0;
}
