// A growing little-endian byte buffer, the base of the project's file writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ByteWriter {
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t value) { bytes.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value);
    void raw(const void* data, std::size_t size);
    // The string's bytes, then a NUL when `terminate` is set.
    void text(const std::string& value, bool terminate = true);
    // The string's bytes cut or padded with NULs to exactly `size` bytes.
    void fixedText(const std::string& value, std::size_t size);
    void patchU16(std::size_t at, std::uint16_t value);
    void patchU32(std::size_t at, std::uint32_t value);
    std::size_t size() const { return bytes.size(); }
};

// Writes the bytes to `path`, replacing the file; false when it cannot be written.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
