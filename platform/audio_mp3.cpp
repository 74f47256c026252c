// MP3 files decoded as they are read (libmpg123), converted by the decoder to 16-bit
// stereo at the output rate whatever the file's own rate and channel count.
#include "platform/audio_decoder.h"

#include <mpg123.h>

#include <mutex>

namespace platform::audio {
namespace {

bool libraryReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
    return ready;
}

}  // namespace

bool mp3Open(Decoder& decoder, const std::string& path) {
    if (!libraryReady()) return false;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return false;
    // One output format only: the decoder resamples and turns mono into stereo to meet it.
    bool ok = mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0) == MPG123_OK &&
              mpg123_format_none(handle) == MPG123_OK &&
              mpg123_format(handle, decoder.frequency, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK &&
              mpg123_open(handle, path.c_str()) == MPG123_OK;
    long rate = 0;
    int channels = 0, encoding = 0;
    // Finding the first frame proves that the file is MPEG audio at all.
    ok = ok && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK &&
         rate == decoder.frequency && channels == 2 && encoding == MPG123_ENC_SIGNED_16;
    if (!ok) {
        mpg123_delete(handle);
        return false;
    }
    decoder.stream = handle;
    return true;
}

std::size_t mp3Read(Decoder& decoder, std::int16_t* out, std::size_t frames) {
    if (!decoder.stream) return 0;
    const std::size_t frameBytes = 2 * sizeof(std::int16_t);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t done = 0;  // bytes
    while (done < frames * frameBytes) {
        size_t got = 0;
        const int result = mpg123_read(decoder.stream, bytes + done, frames * frameBytes - done, &got);
        done += got;
        if (result == MPG123_DONE || (result != MPG123_OK && result != MPG123_NEW_FORMAT) ||
            (got == 0 && result != MPG123_NEW_FORMAT))
            break;
    }
    return done / frameBytes;
}

bool mp3Rewind(Decoder& decoder) {
    return decoder.stream && mpg123_seek(decoder.stream, 0, SEEK_SET) == 0;
}

double mp3DurationSeconds(Decoder& decoder) {
    if (!decoder.stream || decoder.frequency <= 0) return 0.0;
    const off_t samples = mpg123_length(decoder.stream);
    return samples > 0 ? static_cast<double>(samples) / decoder.frequency : 0.0;
}

void mp3Close(Decoder& decoder) {
    if (decoder.stream) mpg123_delete(decoder.stream);
    decoder.stream = nullptr;
}

}  // namespace platform::audio
