// The music player over the audio layer (SDL's dummy driver): the kind chosen by the
// name, open/play/close, and the failed opens after which the show runs silent.
#include "shell/music_player.h"

#include "platform/audio.h"
#include "tests/platform/audio_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// A music name as the script writes it, paired with the kind the player should choose or use for
// it.
struct NameAndKind {
    const char* name;  // as the script gives it: upper case, backslashes
    MusicKind kind;
};

TEST(MusicKindForName, StreamWhenTheNameContainsMp3) {
    const NameAndKind cases[] = {
        {"DATA\\VANTLE.MP3", MusicKind::Stream},
        {"DATA\\VANTLE.XM", MusicKind::Module},
        {"DATA\\MP3\\SONG.IT", MusicKind::Stream},   // anywhere in the name
        {"DATA\\TUNE.MP3.XM", MusicKind::Stream},
        {"DATA\\SONG.mp3", MusicKind::Module},       // case-sensitive: the script upper-cases
        {"DATA\\SONG.MP 3", MusicKind::Module},
        {"", MusicKind::Module},
    };
    // The kind is Stream whenever "MP3" appears anywhere in the name, case-sensitively. Every
    // other name, including the empty one, is a Module.
    for (const auto& c : cases) EXPECT_EQ(musicKindForName(c.name), c.kind) << c.name;
}

class MusicPlayerTest : public audio_fixtures::InOwnFolder {
protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        // SDL's dummy audio driver lets opening and playing work without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mkdir("music_player", 0755);
        // A folder named like a module gives an open that finds the path but cannot read a file
        // there.
        mkdir("music_player/folder.xm", 0755);
        ASSERT_TRUE(audio_fixtures::writeToneModule("music_player/tone.xm", 8));
        ASSERT_TRUE(audio_fixtures::writeToneMp3("music_player/tone.mp3", 1.0, 44100, 2));
    }
    void TearDown() override {
        // Closes the player before the folder is torn down, so no handle outlives its files.
        player.close();
        InOwnFolder::TearDown();
    }
    MusicPlayer player;
};

TEST_F(MusicPlayerTest, OpensPlaysAndClosesEachKind) {
    // The script's upper-case, backslash names open the lower-case files written in SetUp with
    // slashes.
    const NameAndKind cases[] = {
        {"MUSIC_PLAYER\\TONE.XM", MusicKind::Module},
        {"MUSIC_PLAYER\\TONE.MP3", MusicKind::Stream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player.open(c.name, nullptr, c.kind));
        EXPECT_EQ(player.kind, c.kind);
        // Only the handle of the opened kind is set; the other must stay 0. Close must stop
        // playback and zero both handles.
        const std::uint32_t handle = c.kind == MusicKind::Module ? player.module : player.stream;
        EXPECT_NE(handle, 0u);
        EXPECT_EQ(c.kind == MusicKind::Module ? player.stream : player.module, 0u);
        EXPECT_TRUE(player.play());
        EXPECT_TRUE(platform::audio::isPlaying(handle));
        player.close();
        EXPECT_FALSE(platform::audio::isPlaying(handle));
        EXPECT_EQ(player.module, 0u);
        EXPECT_EQ(player.stream, 0u);
    }
}

TEST_F(MusicPlayerTest, FailedOpenLeavesPlayAndCloseHarmless) {
    // Failures covered: missing files of each kind, a folder, a module opened as a stream, and a
    // bare folder name.
    const NameAndKind cases[] = {
        {"MUSIC_PLAYER\\MISSING.XM", MusicKind::Module},
        {"MUSIC_PLAYER\\MISSING.MP3", MusicKind::Stream},
        {"MUSIC_PLAYER\\FOLDER.XM", MusicKind::Module},
        {"MUSIC_PLAYER\\TONE.XM", MusicKind::Stream},  // a module is not MPEG audio
        {"MUSIC_PLAYER", MusicKind::Module},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(player.open(c.name, nullptr, c.kind));
        // A failed open still records the requested kind but leaves both handles 0, so play
        // returns false. Closing twice in a row is harmless.
        EXPECT_EQ(player.kind, c.kind);
        EXPECT_EQ(player.module, 0u);
        EXPECT_EQ(player.stream, 0u);
        EXPECT_FALSE(player.play());
        player.close();
        player.close();
    }
    // Closing released the layer, so the next open starts from scratch and works.
    EXPECT_TRUE(player.open("MUSIC_PLAYER\\TONE.XM", nullptr, MusicKind::Module));
    EXPECT_TRUE(player.play());
}

TEST_F(MusicPlayerTest, NoOutputDeviceMeansASilentShow) {
    // An unknown driver name makes the audio layer fail to open, so the module handle stays 0.
    // Setting the volume and playing afterwards still return without error.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(player.open("MUSIC_PLAYER\\TONE.XM", nullptr, MusicKind::Module));
    EXPECT_EQ(player.module, 0u);
    platform::audio::setVolume(100);
    EXPECT_FALSE(player.play());
    player.close();
}

TEST_F(MusicPlayerTest, CloseWithoutOpenIsHarmless) {
    // Close and setVolume on a player that was never opened are harmless, and play reports false.
    player.close();
    platform::audio::setVolume(40);
    EXPECT_FALSE(player.play());
}

}  // namespace
