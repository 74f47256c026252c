// The show's music player, a thin wrapper over the audio layer. Results are returned
// for whoever wants them; the driver ignores them and the show runs silent on failure.
#include "shell/music_player.h"

#include "platform/audio.h"

bool MusicPlayer::open(const std::string& fileName, void* window, MusicKind musicKind) {
    (void)window;  // the audio layer needs no window
    kind = musicKind;
    if (!platform::audio::init(kMusicFrequency)) return false;
    if (kind == MusicKind::Module) {
        module = platform::audio::loadModule(fileName);
        if (module == 0) return false;
    } else {
        stream = platform::audio::openStream(fileName);
        if (stream == 0) return false;
    }
    platform::audio::start();
    return true;
}

bool MusicPlayer::play(int fromMs) {
    return kind == MusicKind::Module ? platform::audio::playModule(module, fromMs)
                                     : platform::audio::playStream(stream, fromMs);
}

void MusicPlayer::close() {
    if (module != 0) platform::audio::stopChannel(module);
    platform::audio::stop();
    platform::audio::free();
    // The layer has freed them; a later play must not reach a stale handle.
    module = 0;
    stream = 0;
}

MusicKind musicKindForName(const std::string& fileName) {
    return fileName.find("MP3") != std::string::npos ? MusicKind::Stream : MusicKind::Module;
}
