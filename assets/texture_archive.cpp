// The texture archive over minizip: the directory is listed anew for every load and each
// member is read whole with one read call. The member's CRC-32 is not enforced.
#include "assets/texture_archive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include <unzip.h>

#include "assets/ascii_case.h"
#include "assets/jpeg_decoder.h"
#include "platform/platform.h"

namespace {

// A central-directory record takes at least 46 bytes, so an archive cannot hold more
// entries than its size allows; a larger count in a damaged archive is cut to that.
constexpr std::uint64_t minimumDirectoryRecord = 46;
// Deflate cannot expand a byte to more than 1032 bytes, so no member of the file can
// unpack to more than this many bytes per byte of the archive.
constexpr std::uint64_t maximumInflateRatio = 1032;

unzFile zip(void* handle) { return static_cast<unzFile>(handle); }

// minizip's own stdio functions, except that the file is opened through the platform
// layer, so that an archive in a folder of any name opens. The archive is only read.
voidpf ZCALLBACK openArchiveFile(voidpf, const void* fileName, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return platform::openFile(static_cast<const char*>(fileName), "rb");
}

}  // namespace

bool TextureArchive::open(const std::string& archiveName) {
    const std::string resolved = platform::resolvePath("DATA\\" + archiveName);
    zlib_filefunc64_def files;
    fill_fopen64_filefunc(&files);
    files.zopen64_file = openArchiveFile;
    handle = unzOpen2_64(resolved.c_str(), &files);
    if (!handle) return false;

    if (!platform::fileSize(resolved, fileSize)) fileSize = 0;
    unz_global_info global;
    if (unzGetGlobalInfo(zip(handle), &global) != UNZ_OK) {
        close();
        return false;
    }
    std::uint64_t possible = std::min<std::uint64_t>(fileSize / minimumDirectoryRecord, INT_MAX);
    count = static_cast<int>(std::min<std::uint64_t>(global.number_entry, possible));
    entries.reset(new (std::nothrow) ArchiveEntry[count]());
    if (!entries) {
        close();
        return false;
    }

    for (int i = 0; i < count; ++i) {
        ArchiveEntry& entry = entries[i];
        unz_file_info file;
        // One byte short of the field, so that a name of 256 bytes or more still ends in NUL.
        if (unzGetCurrentFileInfo(zip(handle), &file, entry.name, sizeof entry.name - 1, nullptr,
                                  0, nullptr, 0) == UNZ_OK) {
            entry.size = file.uncompressed_size <= UINT32_MAX
                             ? static_cast<std::uint32_t>(file.uncompressed_size) : 0;
        } else {
            std::memset(entry.name, 0, sizeof entry.name);
        }
        unz_file_pos position{};
        unzGetFilePos(zip(handle), &position);
        entry.directoryOffset = position.pos_in_zip_directory;
        entry.entryNumber = position.num_of_file;
        unzGoToNextFile(zip(handle));  // its end-of-list answer after the last entry is fine
    }
    return true;
}

std::size_t TextureArchive::extract(const std::string& memberName, ByteBuffer& data) {
    const ArchiveEntry* found = nullptr;
    for (int i = 0; i < count && !found; ++i)
        if (equalIgnoringAsciiCase(entries[i].name, memberName.c_str())) found = &entries[i];
    if (!found || found->size == 0) return 0;
    if (found->size > INT_MAX || found->size > fileSize * maximumInflateRatio) return 0;

    ByteBuffer bytes(static_cast<unsigned char*>(std::malloc(found->size)));
    if (!bytes) return 0;
    unz_file_pos position{found->directoryOffset, found->entryNumber};
    if (unzGoToFilePos(zip(handle), &position) != UNZ_OK) return 0;
    if (unzOpenCurrentFile(zip(handle)) != UNZ_OK) return 0;
    int read = unzReadCurrentFile(zip(handle), bytes.get(), found->size);
    unzCloseCurrentFile(zip(handle));  // reports a CRC mismatch, which is not enforced
    if (read < 0 || static_cast<std::uint32_t>(read) != found->size) return 0;
    data = std::move(bytes);
    return found->size;
}

void TextureArchive::close() {
    entries.reset();
    count = 0;
    if (handle) unzClose(zip(handle));
    handle = nullptr;
}

int loadArchiveImage(const std::string& archiveName, const std::string& memberName,
                     std::vector<unsigned char>& rgb, int& width, int& height) {
    TextureArchive archive;
    if (!archive.open(archiveName)) return 0;
    ByteBuffer bytes;
    std::size_t length = archive.extract(memberName, bytes);
    if (length == 0) return 0;

    std::size_t dot = memberName.find('.');
    if (dot == std::string::npos || memberName.compare(dot, std::string::npos, ".jpg") != 0)
        return 0;

    DecodedImage image;
    if (decodeJpegFromMemory(bytes.get(), length, image) != 0) return 0;
    if (image.components != 3) return 0;  // the bank expands RGB only

    const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
    rgb.assign(image.pixels.get(), image.pixels.get() + size);
    width = image.width;
    height = image.height;
    return 1;
}
