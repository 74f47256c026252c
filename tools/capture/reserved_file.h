// An output file that keeps disk space in hand for its own end. Space is claimed ahead of
// the writes (fallocate, not changing the file's size), always `reserve` bytes beyond the
// data; once no more can be claimed the file is marked full, and what still has to be
// written to end it properly (the encoders' last frames, the container's index) goes
// into the space already held. The file-size limit (ulimit -f) counts as the end of the
// disk. On file systems without fallocate, and on Windows (file_calls_win32.cpp), nothing
// is held and a full disk shows as a failed write.
#pragma once

#include <cstdint>
#include <string>

struct ReservedFile {
    int fd = -1;
    std::int64_t position = 0;   // where the next write goes
    std::int64_t size = 0;       // end of the data written
    std::int64_t claimed = 0;    // bytes of disk held from the start of the file
    std::int64_t limit = 0;      // largest size the process may write
    std::int64_t reserve = 0;    // bytes to keep in hand beyond the data
    bool claiming = true;        // false where the file system cannot claim space
    bool full = false;           // the reserve could not be kept: time to end the file
    int writeError = 0;          // errno of the first failed write
};

// Creates (or empties) the file at `path` and claims `reserve` bytes; false with a
// message that calls it `name` when the file cannot be made or the disk cannot hold even
// the reserve (and then no file is left).
bool openReservedFile(ReservedFile& file, const std::string& path, const std::string& name,
                      std::int64_t reserve, std::string& error);
// The reserve to keep from now on (it grows as the container's index does).
void setReserve(ReservedFile& file, std::int64_t reserve);
// Writes at the position; the bytes written, or -errno.
int writeReserved(ReservedFile& file, const std::uint8_t* data, int count);
// lseek with whence SEEK_SET, SEEK_CUR or SEEK_END; the new position or -errno.
std::int64_t seekReserved(ReservedFile& file, std::int64_t offset, int whence);
// Gives back the space held beyond the data and closes; false when that fails.
bool closeReservedFile(ReservedFile& file);
