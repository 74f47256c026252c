// Chooses the decoder for a music kind, and the mixing arithmetic both outputs share.
#include "platform/audio_decoder.h"

#include "platform/file_system.h"
#include "platform/platform.h"

namespace platform::audio {

bool openDecoder(Decoder& decoder, DecoderKind kind, const std::string& path, int frequency) {
    closeDecoder(decoder);
    decoder.kind = kind;
    decoder.frequency = frequency;
    decoder.ended = false;
    const std::string resolved = resolvePath(path);
    if (frequency <= 0 || !isRegularFile(resolved)) return false;
    return kind == DecoderKind::Module ? moduleOpen(decoder, resolved) : mp3Open(decoder, resolved);
}

std::size_t readDecoder(Decoder& decoder, std::int16_t* out, std::size_t frames) {
    if (decoder.ended || frames == 0) return 0;
    const std::size_t got = decoder.kind == DecoderKind::Module ? moduleRead(decoder, out, frames)
                                                                : mp3Read(decoder, out, frames);
    if (got < frames) decoder.ended = true;
    return got;
}

bool rewindDecoder(Decoder& decoder) {
    const bool ok = decoder.kind == DecoderKind::Module ? moduleRewind(decoder) : mp3Rewind(decoder);
    decoder.ended = !ok;
    return ok;
}

double decoderDurationSeconds(Decoder& decoder) {
    return decoder.kind == DecoderKind::Module ? moduleDurationSeconds(decoder)
                                               : mp3DurationSeconds(decoder);
}

void closeDecoder(Decoder& decoder) {
    moduleClose(decoder);
    mp3Close(decoder);
    decoder.ended = true;
}

// Through the platform's file calls (wide-character ones on Windows), so that music in a
// folder named outside the system's code page is found.
bool isRegularFile(const std::string& path) { return fs::isReadableFile(path); }

int clampVolume(int volume) { return volume < 0 ? 0 : (volume > 100 ? 100 : volume); }

void applyVolume(std::int16_t* samples, std::size_t count, int volume) {
    volume = clampVolume(volume);
    if (volume == 100) return;
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(samples[i] * volume / 100);
}

}  // namespace platform::audio
