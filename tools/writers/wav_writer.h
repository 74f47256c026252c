// WAV files of 16-bit PCM samples, written whole or as a growing stream (for long renders).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The bytes of a whole WAV file: RIFF header, "fmt " and "data" chunks.
// `samples` holds `frames` × `channels` interleaved values.
std::vector<std::uint8_t> wavBytes(const std::int16_t* samples, std::size_t frames, int channels,
                                   int frequency);

// Writes a whole WAV file; false when it cannot be written.
bool writeWavFile(const std::string& path, const std::int16_t* samples, std::size_t frames,
                  int channels, int frequency);

// A WAV file written in pieces: the header's sizes are filled in by `finish`.
struct WavStream {
    std::FILE* file = nullptr;
    int channels = 2;
    int frequency = 44100;
    std::uint64_t frames = 0;
    bool failed = false;

    bool open(const std::string& path, int channelCount, int sampleRate);
    // Appends `count` frames; `samples` may be null for silence.
    bool append(const std::int16_t* samples, std::size_t count);
    // Writes the sizes and closes; false if any write failed or the data passed 4 GiB.
    bool finish();
    ~WavStream();
};

// A WAV file read back (16-bit PCM only), for checks and tools.
struct WavData {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a 16-bit PCM WAV file; false when the file is missing, short or of another format.
bool readWavFile(const std::string& path, WavData& out);
