// Fuzz target: the texture archive path (minizip directory, member reads, the name check
// and the JPEG decode of the member). Each input is written as DATA/tex.zip in a private
// scratch folder, because the archive is opened by path as the show does. The target
// works in that folder, so corpus paths given to it must be absolute (tools/fuzz.sh's are).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/jpeg_decoder.h"
#include "assets/texture_archive.h"

namespace {

std::string scratch;

void removeScratch() {
    std::remove((scratch + "/DATA/tex.zip").c_str());
    rmdir((scratch + "/DATA").c_str());
    rmdir(scratch.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the machine has it: every run rewrites the archive.
    struct stat shm;
    const bool inMemory = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode);
    std::string pattern = inMemory ? "/dev/shm/vantle-fuzz-archive-XXXXXX"
                                   : "/tmp/vantle-fuzz-archive-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    scratch = pattern;
    if (mkdir((scratch + "/DATA").c_str(), 0700) != 0 || chdir(scratch.c_str()) != 0) std::abort();
    std::atexit(removeScratch);
    setJpegErrorPolicy(JpegErrorPolicy{false});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen("DATA/tex.zip", "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (const char* member : {"a.jpg", "b.jpg"}) {
        std::vector<unsigned char> rgb;
        int width = 0;
        int height = 0;
        if (loadArchiveImage("tex.zip", member, rgb, width, height) &&
            rgb.size() != static_cast<std::size_t>(width) * height * 3)
            std::abort();
    }
    return 0;
}
