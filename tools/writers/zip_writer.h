// ZIP archives built in memory with minizip, for test fixtures and the data generator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A member kept as it is (method 0).
    bool addStored(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // A deflated member (method 8); level 1..9, or -1 for zlib's default.
    bool addDeflated(const std::string& name, const std::vector<std::uint8_t>& bytes,
                     int level = -1);
    // A stored member whose recorded CRC-32 is `crc` rather than that of its bytes.
    bool addStoredWithCrc(const std::string& name, const std::vector<std::uint8_t>& bytes,
                          std::uint32_t crc);

    // Writes the central directory and hands out the whole archive; the writer is then
    // spent (further members fail). Empty when writing failed.
    std::vector<std::uint8_t> finish();

    struct Archive;  // the memory file and minizip's handle

private:
    bool add(const std::string& name, const std::vector<std::uint8_t>& bytes, int method,
             int level, bool raw, std::uint32_t crc);
    std::unique_ptr<Archive> archive_;
};
