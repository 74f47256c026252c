// The texture archive: JPEG pictures stored in one ZIP file of the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/byte_buffer.h"

struct ArchiveEntry {
    char name[256];           // member name as stored, NUL-terminated
    std::uint32_t size;       // uncompressed size in bytes
    unsigned long directoryOffset;  // the library's position of the entry:
    unsigned long entryNumber;      // its central-directory record and its number
};

// Lives for one load: opens the archive and lists its central directory.
struct TextureArchive {
    void* handle = nullptr;
    int count = 0;
    std::unique_ptr<ArchiveEntry[]> entries;
    std::uint64_t fileSize = 0;

    bool open(const std::string& archiveName);
    // The bytes of the first member whose name equals `memberName` ignoring ASCII case;
    // their count, or 0 when the member is absent, empty or cannot be read whole.
    std::size_t extract(const std::string& memberName, ByteBuffer& data);
    void close();  // safe after a failed open
    ~TextureArchive() { close(); }
};

// RGB pixels (width * height * 3, top row first) of one JPEG member of the archive.
// 1 on success; 0 when the archive or member cannot be read, the name's part from its
// first '.' is not ".jpg", the picture is beyond the picture limits or is not RGB; the
// outputs are then not written.
int loadArchiveImage(const std::string& archiveName, const std::string& memberName,
                     std::vector<unsigned char>& rgb, int& width, int& height);
