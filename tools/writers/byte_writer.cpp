/*
 * ByteWriter appends values to its byte buffer in little-endian order. u32 is built from two u16
 * calls and u16 from two u8 calls, so every multi-byte value goes out low byte first through u8.
 * The patch methods overwrite bytes that were already written at a given offset, such as a size
 * field filled in once its content is known. writeFileBytes then writes a whole buffer to a file.
 */
#include "tools/writers/byte_writer.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstring>

void ByteWriter::u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value & 0xff));
    u8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xffff));
    u16(static_cast<std::uint16_t>(value >> 16));
}

// The float's bit pattern is copied unchanged, so the value is stored as its raw bits rather than
// converted to an integer.
void ByteWriter::f32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void ByteWriter::raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

void ByteWriter::text(const std::string& value, bool terminate) {
    raw(value.data(), value.size());
    if (terminate) u8(0);
}

// Writes exactly `size` bytes: pads with zeros or cuts the value short. For example, "ab" with
// size 4 gives 'a','b',0,0. A value of `size` bytes or more gets no terminating zero.
void ByteWriter::fixedText(const std::string& value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) u8(i < value.size() ? value[i] : 0);
}

void ByteWriter::patchU16(std::size_t at, std::uint16_t value) {
    // at() checks the offset, so patching past the bytes written so far throws instead of writing.
    bytes.at(at) = static_cast<std::uint8_t>(value & 0xff);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void ByteWriter::patchU32(std::size_t at, std::uint32_t value) {
    patchU16(at, static_cast<std::uint16_t>(value & 0xffff));
    patchU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = platform::openFile(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even when the write came up short; the result is false if either step
    // failed.
    return std::fclose(file) == 0 && ok;
}
