// Offline rendering: the live output's decoders and volume arithmetic, into a caller's
// buffer and without a device, so that a captured video sounds as the show does.
#include "platform/audio.h"

#include "platform/audio_decoder.h"

namespace platform::audio {

struct OfflineMusic {
    Decoder decoder;
};

OfflineMusic* openOffline(const std::string& path, bool stream, int frequency) {
    auto* music = new OfflineMusic;
    if (!openDecoder(music->decoder, stream ? DecoderKind::Stream : DecoderKind::Module, path,
                     frequency)) {
        closeOffline(music);
        return nullptr;
    }
    return music;
}

std::size_t renderOffline(OfflineMusic* music, std::int16_t* out, std::size_t frames, int volume) {
    if (!music || !out) return 0;
    const std::size_t got = readDecoder(music->decoder, out, frames);
    applyVolume(out, got * 2, volume);
    return got;
}

double durationSeconds(OfflineMusic* music) {
    return music ? decoderDurationSeconds(music->decoder) : 0.0;
}

void closeOffline(OfflineMusic* music) {
    if (!music) return;
    closeDecoder(music->decoder);
    delete music;
}

}  // namespace platform::audio
