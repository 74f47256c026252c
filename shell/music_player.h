// The show's music: a tracker module or an MP3 stream named by the demo script.
#pragma once

#include <cstdint>
#include <string>

enum class MusicKind { Module = 0, Stream = 1 };

// The output rate the music is played (and rendered for captures) at.
constexpr int kMusicFrequency = 44100;

struct MusicPlayer {
    std::uint32_t module = 0;  // audio-layer handle of the loaded module; 0 when none
    std::uint32_t stream = 0;  // audio-layer handle of the stream; 0 when none
    MusicKind kind = MusicKind::Module;

    bool open(const std::string& fileName, void* window, MusicKind kind);
    // From the beginning, or `fromMs` into the music.
    bool play(int fromMs = 0);
    void close();
};

// The kind the driver chooses for a music file name: Stream when it contains "MP3".
MusicKind musicKindForName(const std::string& fileName);
