// Stand-in until the music player lands.
#include "shell/music_player.h"

bool MusicPlayer::open(const std::string&, void*, MusicKind k) {
    kind = k;
    return false;
}
bool MusicPlayer::play() { return false; }
void MusicPlayer::close() {}

MusicKind musicKindForName(const std::string& fileName) {
    return fileName.find("MP3") != std::string::npos ? MusicKind::Stream : MusicKind::Module;
}
