// Audio output and music decoding: the show's replacement for a closed audio library.
// Every call is harmless before init, after a failed open, or when repeated; failures
// are reported as results, never shown. Handles are never 0; 0 means "none".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

bool init(int frequency);                         // open the default output device
std::uint32_t loadModule(const std::string& path);  // a tracker module, loaded whole
std::uint32_t openStream(const std::string& path);  // an MP3 file, decoded as it plays
bool start();                                     // start the output
bool playModule(std::uint32_t module);            // from the beginning
bool playStream(std::uint32_t stream);            // from the beginning
void setVolume(int volume);                       // master volume 0..100
void stopChannel(std::uint32_t handle);
void stop();
void free();

// Offline rendering, for the capture tool and tests: the same decoding, into a buffer.
struct OfflineMusic;
OfflineMusic* openOffline(const std::string& path, bool stream, int frequency);
// Renders up to `frames` stereo frames (interleaved int16) at the master volume
// `volume` (0..100); returns the frames written, fewer at the end of the music.
std::size_t renderOffline(OfflineMusic* music, std::int16_t* out, std::size_t frames, int volume);
double durationSeconds(OfflineMusic* music);  // 0 when unknown
void closeOffline(OfflineMusic* music);

}  // namespace platform::audio
