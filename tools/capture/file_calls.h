// The operating system's calls under an output file with disk space held (reserved_file.cpp):
// POSIX in file_calls.cpp, Windows' C runtime in file_calls_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest size this process may write to a file.
std::int64_t fileSizeLimit();
// Holds disk for `length` bytes from `offset` without changing the file's size: 0, or errno
// (EOPNOTSUPP or ENOSYS where the file system or the system cannot hold space).
int claimDisk(int fd, std::int64_t offset, std::int64_t length);
// Writes at `position`: the bytes written, or -1 with errno set.
std::int64_t writeAt(int fd, const std::uint8_t* data, std::size_t count, std::int64_t position);
// Sets the file's size (giving back what was held beyond it).
bool cutFileAt(int fd, std::int64_t size);
bool closeDescriptor(int fd);
