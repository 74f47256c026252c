// An output file's calls through POSIX (Linux: fallocate holds the space).
#include "tools/capture/file_calls.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

std::int64_t fileSizeLimit() {
    rlimit limit{};
    // A failed query or no limit reads as the largest int64, so callers compare sizes without a
    // special case.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(limit.rlim_cur);
}

int claimDisk(int fd, std::int64_t offset, std::int64_t length) {
    // FALLOC_FL_KEEP_SIZE holds the blocks while the reported size stays as it is. fallocate
    // returns -1, so errno is handed back as the value.
    return fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length) == 0 ? 0 : errno;
}

std::int64_t writeAt(int fd, const std::uint8_t* data, std::size_t count, std::int64_t position) {
    // pwrite leaves the descriptor's offset alone and may write fewer than `count` bytes.
    return pwrite(fd, data, count, position);
}

bool cutFileAt(int fd, std::int64_t size) { return ftruncate(fd, size) == 0; }

bool closeDescriptor(int fd) { return close(fd) == 0; }
