// Tracker modules (MOD, S3M, XM, IT and the other formats libopenmpt reads), loaded whole
// from memory and rendered once through, without looping.
#include "platform/audio_decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <vector>

#include "platform/platform.h"

namespace platform::audio {

bool moduleOpen(Decoder& decoder, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (platform::readWholeFile(path, bytes) != platform::FileRead::Ok || bytes.empty()) return false;
    // libopenmpt keeps its own copy of the data; its messages are not for the viewer.
    decoder.module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(),
                                                        openmpt_log_func_silent, nullptr,
                                                        openmpt_error_func_ignore, nullptr,
                                                        nullptr, nullptr, nullptr);
    if (!decoder.module) return false;
    openmpt_module_set_repeat_count(decoder.module, 0);
    // No dither: its noise is random, and two renders of the show must be identical.
    openmpt_module_ctl_set_integer(decoder.module, "dither", 0);
    return true;
}

std::size_t moduleRead(Decoder& decoder, std::int16_t* out, std::size_t frames) {
    if (!decoder.module) return 0;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t got = openmpt_module_read_interleaved_stereo(
            decoder.module, decoder.frequency, frames - done, out + 2 * done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool moduleRewind(Decoder& decoder) {
    if (!decoder.module) return false;
    openmpt_module_set_position_seconds(decoder.module, 0.0);
    return true;
}

double moduleDurationSeconds(Decoder& decoder) {
    return decoder.module ? openmpt_module_get_duration_seconds(decoder.module) : 0.0;
}

void moduleClose(Decoder& decoder) {
    if (decoder.module) openmpt_module_destroy(decoder.module);
    decoder.module = nullptr;
}

}  // namespace platform::audio
