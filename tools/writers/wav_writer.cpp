// WAV files of 16-bit PCM samples.
#include "tools/writers/wav_writer.h"

#include "tools/writers/byte_writer.h"
#include "platform/platform.h"

#include <cstring>
#include <limits>

namespace {

// Builds 16-bit PCM WAV files in memory or streams them to disk, and reads them back. The
// whole-file path and WavStream both use wavHeader and appendSamples, so both produce the same
// 44-byte layout. A WavStream must be opened, fed with append, then finished. open writes a header
// whose sizes are zero, and only finish seeks back to rewrite it with the real sizes. readWavFile
// loads the whole file, then walks its RIFF chunks to find the format and the samples.
constexpr std::size_t kHeaderSize = 44;

// The 44-byte header for `dataBytes` bytes of samples.
ByteWriter wavHeader(std::uint32_t dataBytes, int channels, int frequency) {
    ByteWriter out;
    // Bytes per frame are two per channel, so stereo gives 4 and a 44100 Hz stereo file has a byte
    // rate of 176400.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * 2;
    out.text("RIFF", false);
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // samples, so 400 data bytes give 436.
    out.u32(36 + dataBytes);
    out.text("WAVE", false);
    out.text("fmt ", false);
    out.u32(16);
    out.u16(1);  // PCM
    out.u16(static_cast<std::uint16_t>(channels));
    out.u32(static_cast<std::uint32_t>(frequency));
    out.u32(static_cast<std::uint32_t>(frequency) * blockAlign);
    out.u16(static_cast<std::uint16_t>(blockAlign));
    out.u16(16);
    out.text("data", false);
    out.u32(dataBytes);
    return out;
}

void appendSamples(ByteWriter& out, const std::int16_t* samples, std::size_t count) {
    // A null pointer writes zeros, which lets callers append silence of any length.
    for (std::size_t i = 0; i < count; ++i) out.i16(samples ? samples[i] : 0);
}

std::uint32_t readU32(const std::uint8_t* p) {
    // Little-endian; the top byte is widened before its shift so it is not shifted as a signed
    // int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<std::uint8_t> wavBytes(const std::int16_t* samples, std::size_t frames, int channels,
                                   int frequency) {
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    ByteWriter out = wavHeader(static_cast<std::uint32_t>(count * 2), channels, frequency);
    appendSamples(out, samples, count);
    return out.bytes;
}

bool writeWavFile(const std::string& path, const std::int16_t* samples, std::size_t frames,
                  int channels, int frequency) {
    // Refuses sample data too large for the header's 32-bit sizes.
    if (frames * channels * 2 > std::numeric_limits<std::uint32_t>::max() - kHeaderSize) return false;
    return writeFileBytes(path, wavBytes(samples, frames, channels, frequency));
}

bool WavStream::open(const std::string& path, int channelCount, int sampleRate) {
    // Reopening closes the previous file without rewriting its header, so that file keeps the zero
    // sizes.
    if (file) std::fclose(file);
    channels = channelCount;
    frequency = sampleRate;
    frames = 0;
    failed = false;
    file = platform::openFile(path, "wb");
    if (!file) return false;
    // Zero sizes as placeholders; finish rewrites this header in place.
    ByteWriter header = wavHeader(0, channels, frequency);
    failed = std::fwrite(header.bytes.data(), 1, header.size(), file) != header.size();
    return !failed;
}

bool WavStream::append(const std::int16_t* samples, std::size_t count) {
    if (!file) return false;
    ByteWriter out;
    appendSamples(out, samples, count * static_cast<std::size_t>(channels));
    if (std::fwrite(out.bytes.data(), 1, out.size(), file) != out.size()) failed = true;
    // Frames are counted even after a failed write; failed stays set, so finish will not rewrite
    // the header.
    frames += count;
    return !failed;
}

bool WavStream::finish() {
    if (!file) return false;
    const std::uint64_t dataBytes = frames * static_cast<std::uint64_t>(channels) * 2;
    // An earlier write failure, or data too large for the 32-bit sizes, skips the header rewrite,
    // but the file is still closed below.
    bool ok = !failed && dataBytes <= std::numeric_limits<std::uint32_t>::max() - kHeaderSize;
    if (ok) {
        ByteWriter header = wavHeader(static_cast<std::uint32_t>(dataBytes), channels, frequency);
        ok = std::fseek(file, 0, SEEK_SET) == 0 &&
             std::fwrite(header.bytes.data(), 1, header.size(), file) == header.size();
    }
    // fclose is evaluated before ok, so the file is closed on every path.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

WavStream::~WavStream() {
    if (file) std::fclose(file);
}

bool readWavFile(const std::string& path, WavData& out) {
    out = WavData{};
    std::FILE* file = platform::openFile(path, "rb");
    if (!file) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);

    // Needs at least the 12-byte RIFF/WAVE preamble; the RIFF size field itself is not checked.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // Walk the chunks: "fmt " must come before "data"; others are skipped.
    std::size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = readU32(chunk + 4);
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return false;
            // Only format tag 1 (PCM) with 16 bits per sample is accepted; offsets 8 and 22 are
            // the format tag and bits-per-sample fields of the chunk body.
            if (readU16(chunk + 8) != 1 || readU16(chunk + 22) != 16) return false;
            out.channels = readU16(chunk + 10);
            out.frequency = static_cast<int>(readU32(chunk + 12));
            // A format chunk with zero channels leaves haveFormat false, so a data chunk after it
            // is rejected.
            haveFormat = out.channels > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || size > available) return false;
            // An odd data size drops its last byte.
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(readU16(chunk + 8 + 2 * i));
            return true;
        }
        if (size > available) return false;
        // Chunk bodies are padded to even length, so a 3-byte chunk advances 8 + 3 + 1 = 12 bytes.
        at += 8 + size + (size & 1);
    }
    // Reached when no data chunk follows a valid format chunk.
    return false;
}
