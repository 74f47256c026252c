// The web build carries no MP3 decoder (the show's data plays a tracker module): an MP3
// stream does not open, and the show then runs silent as with any unplayable music.
#include "platform/audio_decoder.h"

namespace platform::audio {

bool mp3Open(Decoder&, const std::string&) { return false; }
std::size_t mp3Read(Decoder&, std::int16_t*, std::size_t) { return 0; }
bool mp3Rewind(Decoder&) { return false; }
double mp3DurationSeconds(Decoder&) { return 0.0; }
void mp3Close(Decoder& decoder) { decoder.stream = nullptr; }

}  // namespace platform::audio
