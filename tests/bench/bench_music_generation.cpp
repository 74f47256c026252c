// Benchmark: making the show's music module (synthesising the instruments, composing the
// score, packing the XM bytes) and rendering it offline through the audio layer, in
// seconds, with the module's size. The data generator runs the first part on every build.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/show_module.h"
#include "tools/datagen/show_music.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double secondsOf(Work work, int rounds) {
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

}  // namespace

int main() {
    const int rounds = 5;
    std::size_t size = 0;
    double instruments = secondsOf([] { makeShowInstruments(); }, rounds);
    double score = secondsOf([] { composeShowScore(); }, rounds);
    double whole = secondsOf([&] { size = xmBytes(buildShowModule()).size(); }, rounds);
    std::printf("instruments     %8.3f s\n", instruments);
    std::printf("score           %8.3f s\n", score);
    std::printf("whole module    %8.3f s  (%zu bytes, %.0f KiB)\n", whole, size, size / 1024.0);

    std::string folder = std::string(VANTLE_BINARY_DIR) + "/bench-music";
    std::filesystem::create_directories(folder);
    if (!writeShowMusic(folder)) return 1;
    std::vector<std::int16_t> block(2 * 4096);
    std::size_t frames = 0;
    double render = secondsOf([&] {
        platform::audio::OfflineMusic* music =
            platform::audio::openOffline(folder + "/" + kShowMusicFile, false, 44100);
        while (std::size_t got = platform::audio::renderOffline(music, block.data(), 4096, 100)) frames += got;
        platform::audio::closeOffline(music);
    }, 1);
    std::printf("offline render  %8.3f s  for %.1f s of music (%.0fx real time)\n", render,
                frames / 44100.0, frames / 44100.0 / render);
    return 0;
}
