// The audio layer's music decoders: a tracker module (libopenmpt) or an MP3 stream
// (libmpg123), both read as interleaved 16-bit stereo at the rate chosen on open.
// Shared by the live output and the offline renderer, so both sound the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct openmpt_module;
struct mpg123_handle_struct;

namespace platform::audio {

enum class DecoderKind { Module, Stream };

struct Decoder {
    DecoderKind kind = DecoderKind::Module;
    int frequency = 0;
    openmpt_module* module = nullptr;       // kind Module
    mpg123_handle_struct* stream = nullptr;  // kind Stream
    bool ended = false;                     // the music has no samples left
};

// Opens the file at `path` (resolved like the show's other paths) as the given kind.
// False for a missing file, a folder, or data the decoder cannot read.
bool openDecoder(Decoder& decoder, DecoderKind kind, const std::string& path, int frequency);
// Reads up to `frames` stereo frames into `out`; fewer (0 included) once the music ends.
std::size_t readDecoder(Decoder& decoder, std::int16_t* out, std::size_t frames);
// Back to the start of the music.
bool rewindDecoder(Decoder& decoder);
double decoderDurationSeconds(Decoder& decoder);  // 0 when unknown
void closeDecoder(Decoder& decoder);

// Kind-specific halves of the above (audio_module.cpp, audio_mp3.cpp).
bool moduleOpen(Decoder& decoder, const std::string& path);
std::size_t moduleRead(Decoder& decoder, std::int16_t* out, std::size_t frames);
bool moduleRewind(Decoder& decoder);
double moduleDurationSeconds(Decoder& decoder);
void moduleClose(Decoder& decoder);

bool mp3Open(Decoder& decoder, const std::string& path);
std::size_t mp3Read(Decoder& decoder, std::int16_t* out, std::size_t frames);
bool mp3Rewind(Decoder& decoder);
double mp3DurationSeconds(Decoder& decoder);
void mp3Close(Decoder& decoder);

// True when `path` names a regular file (not a folder, not missing).
bool isRegularFile(const std::string& path);

// Scales interleaved samples by the master volume, 0 (silence) .. 100 (unchanged).
void applyVolume(std::int16_t* samples, std::size_t count, int volume);
// Clamps a volume to 0..100.
int clampVolume(int volume);

}  // namespace platform::audio
