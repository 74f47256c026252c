// Stand-in until the audio layer lands: every call is harmless and reports failure.
#include "platform/audio.h"

namespace platform::audio {
bool init(int) { return false; }
std::uint32_t loadModule(const std::string&) { return 0; }
std::uint32_t openStream(const std::string&) { return 0; }
bool start() { return false; }
bool playModule(std::uint32_t) { return false; }
bool playStream(std::uint32_t) { return false; }
void setVolume(int) {}
void stopChannel(std::uint32_t) {}
void stop() {}
void free() {}
OfflineMusic* openOffline(const std::string&, bool, int) { return nullptr; }
std::size_t renderOffline(OfflineMusic*, std::int16_t*, std::size_t, int) { return 0; }
double durationSeconds(OfflineMusic*) { return 0; }
void closeOffline(OfflineMusic*) {}
}  // namespace platform::audio
