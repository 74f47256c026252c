// An output file's calls through Windows' C runtime. No space is held ahead (the runtime
// has no call for it), so a full disk shows as a failed write; there is no file-size limit.
#include "tools/capture/file_calls.h"

#include <io.h>

#include <cerrno>
#include <cstdio>
#include <limits>

std::int64_t fileSizeLimit() { return std::numeric_limits<std::int64_t>::max(); }

int claimDisk(int, std::int64_t, std::int64_t) { return EOPNOTSUPP; }

std::int64_t writeAt(int fd, const std::uint8_t* data, std::size_t count, std::int64_t position) {
    if (_lseeki64(fd, position, SEEK_SET) < 0) return -1;
    // _write takes an unsigned int: larger writes come back short and are continued.
    constexpr std::size_t kLargestWrite = 1u << 30;
    return _write(fd, data, static_cast<unsigned>(count < kLargestWrite ? count : kLargestWrite));
}

bool cutFileAt(int fd, std::int64_t size) { return _chsize_s(fd, size) == 0; }

bool closeDescriptor(int fd) { return _close(fd) == 0; }
