// Audio output and music decoding: the show's audio layer. One default output device,
// tracker modules loaded whole, MP3 files decoded as they play, and a master volume that
// scales the mix. Every call is harmless before init, after a failed open, or when
// repeated; failures are reported as results, never shown. Handles are never 0; 0 means
// "none". Paths are Windows-style relative names, resolved as platform::resolvePath does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

// Opens the default output device (16-bit stereo at `frequency`), paused, with the master
// volume at 100. True when the device is open, also when it already was.
bool init(int frequency);
std::uint32_t loadModule(const std::string& path);  // a tracker module, loaded whole; 0 on failure
std::uint32_t openStream(const std::string& path);  // an MP3 file, decoded as it plays; 0 on failure
bool start();                                       // starts (or resumes) the output
// From the beginning (or `fromMs` into the music, each sample after it as played from the
// beginning), once through.
bool playModule(std::uint32_t module, int fromMs = 0);
bool playStream(std::uint32_t stream, int fromMs = 0);
bool isPlaying(std::uint32_t handle);               // playing and not yet at its end
void setVolume(int volume);                         // master volume 0..100 (clamped)
void stopChannel(std::uint32_t handle);
void stop();                                        // pauses the output
void free();                                        // closes the device and frees all music

// Offline rendering, for the capture tool and tests: the same decoding and volume
// arithmetic into a buffer, without a device (init is not needed).
struct OfflineMusic;
// Null when the file is missing, is a folder, or cannot be decoded.
OfflineMusic* openOffline(const std::string& path, bool stream, int frequency);
// Renders up to `frames` stereo frames (interleaved int16) at the master volume
// `volume` (0..100); returns the frames written, fewer at the end of the music.
std::size_t renderOffline(OfflineMusic* music, std::int16_t* out, std::size_t frames, int volume);
double durationSeconds(OfflineMusic* music);  // 0 when unknown
void closeOffline(OfflineMusic* music);       // null is fine

}  // namespace platform::audio
