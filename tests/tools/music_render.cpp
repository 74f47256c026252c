// The show's music as the show plays it: written into a data folder, opened and rendered
// offline through the audio layer. Checks its duration, headroom, level per section and
// the level changes at the scene changes, and leaves a preview for people to listen to
// and look at in <build>/music-preview/ (vantle.wav, whole.png, one PNG per section).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/platform/audio_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/music_measure.h"
#include "tools/datagen/music/preview_picture.h"
#include "tools/datagen/music/song_plan.h"
#include "tools/datagen/show_music.h"
#include "tools/writers/wav_writer.h"

namespace {

using namespace music_measure;

// Truncates to whole frames at 44100 Hz; for example, 2.0 s gives frame 88200.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Section i runs until the next one starts; the last one until the show stops.
double sectionEnd(std::size_t i) {
    // The index i + 1 reaching the section count marks the last section, which is measured up to
    // kShowEndMusicSeconds.
    return i + 1 < songSections().size() ? sectionStartSeconds(static_cast<int>(i + 1)) : kShowEndMusicSeconds;
}

void writePreview(const std::vector<std::int16_t>& pcm) {
    std::string folder = std::string(VANTLE_BINARY_DIR) + "/music-preview";
    std::filesystem::create_directories(folder);
    // The buffer holds interleaved stereo, so half its length is the frame count written to the
    // WAV.
    EXPECT_TRUE(writeWavFile(folder + "/vantle.wav", pcm.data(), pcm.size() / 2, 2, kRate));
    std::vector<PreviewMark> marks;
    for (std::size_t i = 0; i < songSections().size(); ++i)
        marks.push_back({sectionStartSeconds(static_cast<int>(i)), songSections()[i].name});
    marks.push_back({kShowFadeMusicSeconds, "show fades"});
    marks.push_back({kShowEndMusicSeconds, "show ends"});
    // The whole-song picture spans every frame and carries every section start, plus the fade and
    // end marks.
    EXPECT_TRUE(writeMusicPicture(folder + "/whole.png", pcm, kRate, 0, pcm.size() / 2, "vantle.xm", marks));
    for (std::size_t i = 0; i < songSections().size(); ++i) {
        double start = sectionStartSeconds(static_cast<int>(i)), end = sectionEnd(i);
        char name[64];
        // Builds a file name from the section's index and its name; a name too long for the
        // 64-byte buffer is cut short.
        std::snprintf(name, sizeof name, "/section%zu-%s.png", i, songSections()[i].name);
        // Each section picture covers only that section's frames but draws the same marks as the
        // whole picture.
        EXPECT_TRUE(writeMusicPicture(folder + name, pcm, kRate, frameAt(start), frameAt(end - start),
                                      songSections()[i].name, marks));
    }
}

TEST(ShowMusicRender, FollowsTheShowBelowFullScale) {
    TempFolder folder("music");
    ASSERT_TRUE(writeShowMusic(folder.path()));
    std::string path = folder.path() + "/" + kShowMusicFile;
    platform::audio::OfflineMusic* music = platform::audio::openOffline(path, false, kRate);
    ASSERT_NE(music, nullptr);
    // The duration is read before the rendering, and the handle is closed only after renderRest
    // has used it.
    double duration = platform::audio::durationSeconds(music);
    std::vector<std::int16_t> pcm = audio_fixtures::renderRest(music, 100);
    platform::audio::closeOffline(music);
    std::printf("duration %.2f s, rendered %.2f s\n", duration, pcm.size() / 2.0 / kRate);
    EXPECT_GE(duration, 163.0);
    // The rendered audio, not just the reported duration, must reach 163 s.
    ASSERT_GE(pcm.size() / 2, frameAt(163.0));
    writePreview(pcm);

    int peak = audio_fixtures::peak(pcm);
    double mean = 0.0;
    for (std::int16_t v : pcm) mean += v;
    mean /= static_cast<double>(pcm.size());
    // Reports the headroom; for example, a peak of 16384 prints as 6.0 dB below full scale.
    std::printf("peak %d (%.1f dB below full scale), mean %.1f\n", peak, -20.0 * std::log10(peak / 32767.0), mean);
    // The peak must stay under 32767, the largest 16-bit value.
    EXPECT_LT(peak, 32767);
    // An average sample within 100 of zero means no sizeable DC offset.
    EXPECT_LT(std::fabs(mean), 100.0);

    const auto& sections = songSections();
    std::vector<double> levels;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        double start = sectionStartSeconds(static_cast<int>(i));
        levels.push_back(rmsDb(pcm, frameAt(start), frameAt(sectionEnd(i) - start)));
        std::printf("%-8s %7.2f s  RMS %6.1f dB\n", sections[i].name, start, levels.back());
        // Every section, even the quietest, must stay above −45 dB RMS.
        EXPECT_GT(levels.back(), -45.0) << sections[i].name;
    }
    // Sparse intro, full city, hushed fog.
    auto index = [&](const char* name) {
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (std::string(sections[i].name) == name) return i;
        return sections.size();
    };
    // City must be strictly the loudest section and fog strictly the quietest; a tie with either
    // one fails.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i != index("city")) {
            EXPECT_LT(levels[i], levels[index("city")]) << sections[i].name;
        }
        if (i != index("fog")) {
            EXPECT_GT(levels[i], levels[index("fog")]) << sections[i].name;
        }
    }
    EXPECT_LT(levels[index("intro")], levels[index("sprites")]);
    EXPECT_LT(levels[index("sprites")], levels[index("stairs")]);

    // Compares two seconds before each section start with the two seconds after it. The level must
    // move by more than 1.5 dB either way, so −20 to −18.2 dB passes while −20 to −19 dB fails.
    for (std::size_t i = 1; i < sections.size(); ++i) {
        double at = sectionStartSeconds(static_cast<int>(i));
        double before = rmsDb(pcm, frameAt(at - 2.0), frameAt(2.0));
        double after = rmsDb(pcm, frameAt(at), frameAt(2.0));
        std::printf("into %-8s %6.1f dB -> %6.1f dB (%+.1f)\n", sections[i].name, before, after, after - before);
        EXPECT_GT(std::fabs(after - before), 1.5) << sections[i].name;
    }
}

}  // namespace
