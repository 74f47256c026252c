// ZIP writing through minizip's zip.h, with a memory file behind minizip's file hooks so
// that archives never touch the disk until the caller writes them.
#include "tools/writers/zip_writer.h"

#include <cstring>

#include <zip.h>

// The memory file that minizip reads, writes and seeks through the hooks; position is the single
// cursor those hooks share, and failed latches any error so that finish hands back nothing.
struct ZipWriter::Archive {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    zipFile handle = nullptr;
    bool failed = false;
};

namespace {

using Archive = ZipWriter::Archive;

// The path and mode are ignored and opaque is returned, so every later hook receives this writer's
// Archive as its stream.
voidpf openMemory(voidpf opaque, const void*, int) { return opaque; }

uLong readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<Archive*>(stream);
    // A read is clipped to the bytes past the cursor: asking for 10 bytes with 4 left copies 4 and
    // returns 4.
    std::size_t available = file->position < file->bytes.size()
                                ? file->bytes.size() - file->position : 0;
    std::size_t count = size < available ? size : available;
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return count;
}

uLong writeMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* file = static_cast<Archive*>(stream);
    // Writing past the end grows the vector, while a write after a backward seek overwrites bytes
    // in place instead of appending.
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return size;
}

ZPOS64_T tellMemory(voidpf, voidpf stream) { return static_cast<Archive*>(stream)->position; }

long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<Archive*>(stream);
    // The base is the cursor, the end or zero, so SEEK_END with offset 0 on a 100-byte buffer
    // moves the cursor to 100.
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->position
                    : origin == ZLIB_FILEFUNC_SEEK_END ? file->bytes.size() : 0;
    file->position = base + offset;
    return 0;
}

// Both report success because nothing is released here; the Archive lives as long as the writer
// does.
int closeMemory(voidpf, voidpf) { return 0; }
int memoryError(voidpf, voidpf) { return 0; }

}  // namespace

ZipWriter::ZipWriter() : archive_(new Archive) {
    zlib_filefunc64_def hooks{};
    hooks.zopen64_file = openMemory;
    hooks.zread_file = readMemory;
    hooks.zwrite_file = writeMemory;
    hooks.ztell64_file = tellMemory;
    hooks.zseek64_file = seekMemory;
    hooks.zclose_file = closeMemory;
    hooks.zerror_file = memoryError;
    hooks.opaque = archive_.get();
    // APPEND_STATUS_CREATE starts an empty archive, and the "memory" name only reaches openMemory,
    // which ignores it.
    archive_->handle = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &hooks);
    archive_->failed = archive_->handle == nullptr;
}

ZipWriter::~ZipWriter() {
    // This closes only when finish has not already done so, and the resulting bytes are then
    // dropped.
    if (archive_->handle) zipClose(archive_->handle, nullptr);
}

bool ZipWriter::add(const std::string& name, const std::vector<std::uint8_t>& bytes,
                    int method, int level, bool raw, std::uint32_t crc) {
    if (!archive_->handle) return false;
    zip_fileinfo info{};  // a fixed date keeps archives byte-identical between runs
    info.tmz_date.tm_year = 2000;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    bool ok = zipOpenNewFileInZip2(archive_->handle, name.c_str(), &info, nullptr, 0, nullptr,
                                   0, nullptr, method, level, raw ? 1 : 0) == ZIP_OK;
    // An empty member skips the write but is still opened and closed, so it appears as a
    // zero-length entry.
    if (ok && !bytes.empty())
        ok = zipWriteInFileInZip(archive_->handle, bytes.data(),
                                 static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The raw close records bytes.size() and the given crc instead of computing them from the
    // data.
    int closed = raw ? zipCloseFileInZipRaw(archive_->handle, bytes.size(), crc)
                     : zipCloseFileInZip(archive_->handle);
    ok = ok && closed == ZIP_OK;
    // The failure sticks, so finish returns empty even if later members succeed.
    if (!ok) archive_->failed = true;
    return ok;
}

bool ZipWriter::addStored(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Method 0 means stored, so the level is not used.
    return add(name, bytes, 0, 0, false, 0);
}

bool ZipWriter::addDeflated(const std::string& name, const std::vector<std::uint8_t>& bytes,
                            int level) {
    return add(name, bytes, Z_DEFLATED, level, false, 0);
}

bool ZipWriter::addStoredWithCrc(const std::string& name,
                                 const std::vector<std::uint8_t>& bytes, std::uint32_t crc) {
    return add(name, bytes, 0, 0, true, crc);
}

std::vector<std::uint8_t> ZipWriter::finish() {
    if (!archive_->handle) return {};
    bool ok = zipClose(archive_->handle, nullptr) == ZIP_OK;
    // Clearing the handle makes the destructor skip a second close and makes later add calls
    // return false.
    archive_->handle = nullptr;
    if (!ok || archive_->failed) return {};
    // The bytes are moved out, so the writer keeps no copy.
    return std::move(archive_->bytes);
}
