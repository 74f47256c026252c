// Output files with disk space held for their end.
#include "tools/capture/reserved_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tools/capture/file_calls.h"

namespace {

// 16 MiB. A write that passes the claim claims at least this much more in one call, so most writes
// make no claim call at all.
constexpr std::int64_t kClaimStep = 16 << 20;  // claims grow by at least this much

// Claims the bytes between the current claim and `end` through claimDisk, which gives 0 or an
// errno. EOPNOTSUPP or ENOSYS turn claiming off for good, so keepReserve stops trying; any other
// failure leaves claiming on and reports that the claim did not grow.
bool claimUpTo(ReservedFile& file, std::int64_t end) {
    const int problem = claimDisk(file.fd, file.claimed, end - file.claimed);
    if (problem == 0) {
        file.claimed = end;
        return true;
    }
    if (problem == EOPNOTSUPP || problem == ENOSYS) file.claiming = false;
    return false;
}

// Keeps the reserve claimed beyond `end`; marks the file full when the disk (or the
// file-size limit) has no more.
void keepReserve(ReservedFile& file, std::int64_t end) {
    // A full file stays full, and no further claim is tried.
    if (file.full) return;
    const std::int64_t wanted = end + file.reserve;
    // The limit counts as the disk's end: a reserve that would pass it could never be written, so
    // the file must end now.
    if (wanted > file.limit) {
        file.full = true;
        return;
    }
    if (!file.claiming || wanted <= file.claimed) return;
    // First tries the large step, capped at the limit; for example, with 20 MiB claimed and 21 MiB
    // wanted, it claims up to 36 MiB. If that fails, it retries just what is wanted, and the file
    // is full only when that fails too while claiming is still supported.
    if (claimUpTo(file, std::min(file.limit, std::max(wanted, file.claimed + kClaimStep)))) return;
    if (file.claiming && !claimUpTo(file, wanted) && file.claiming) file.full = true;
}

}  // namespace

bool openReservedFile(ReservedFile& file, const std::string& path, const std::string& name,
                      std::int64_t reserve, std::string& error) {
    // Resets every field, so a struct reused after an earlier close starts clean.
    file = ReservedFile{};
    file.limit = fileSizeLimit();
    file.reserve = reserve;
    file.fd = platform::createFileDescriptor(path);
    if (file.fd < 0) {
        error = "cannot write " + name + ": " + std::strerror(errno);
        return false;
    }
    // Claims the first reserve before any data is written; failing here means the disk cannot hold
    // even the file's end.
    keepReserve(file, 0);
    if (file.full) {
        closeReservedFile(file);
        platform::removeFile(path);
        // reserve >> 20 is the reserve in MiB, rounded down.
        error = "not enough room for " + name + ": it needs " + std::to_string(reserve >> 20) +
                " MB free to begin with";
        return false;
    }
    return true;
}

void setReserve(ReservedFile& file, std::int64_t reserve) { file.reserve = reserve; }

int writeReserved(ReservedFile& file, const std::uint8_t* data, int count) {
    if (count <= 0) return 0;
    // Claims ahead before writing, so the reserve stays beyond the data; a full flag set here does
    // not stop this write, whose bytes go into space already held.
    keepReserve(file, file.position + count);
    if (file.position + count > file.limit) {  // past the limit the kernel would send SIGXFSZ
        file.full = true;
        if (!file.writeError) file.writeError = EFBIG;
        return -EFBIG;
    }
    int done = 0;
    while (done < count) {
        const std::int64_t wrote = writeAt(file.fd, data + done, static_cast<std::size_t>(count - done),
                                           file.position + done);
        // An interrupted write is retried at the same offset.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of zero bytes is reported as ENOSPC; writeError keeps only the first error,
            // while each failure returns its own -errno.
            const int problem = wrote < 0 ? errno : ENOSPC;
            file.full = true;
            if (!file.writeError) file.writeError = problem;
            return -problem;
        }
        done += static_cast<int>(wrote);
    }
    file.position += count;
    // size tracks the highest byte written, so seeking back to rewrite earlier bytes does not
    // shrink it.
    file.size = std::max(file.size, file.position);
    return count;
}

std::int64_t seekReserved(ReservedFile& file, std::int64_t offset, int whence) {
    std::int64_t target = offset;
    if (whence == SEEK_CUR) target = file.position + offset;
    if (whence == SEEK_END) target = file.size + offset;
    // An unknown whence returns -EINVAL before the position changes; seeking beyond size is
    // allowed.
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -EINVAL;
    if (target < 0) return -EINVAL;
    file.position = target;
    return target;
}

bool closeReservedFile(ReservedFile& file) {
    if (file.fd < 0) return true;
    bool ok = cutFileAt(file.fd, file.size);  // frees the claim beyond the data
    // The descriptor is closed even when the cut failed, and it is set to -1 so that a second
    // close returns true without touching it.
    ok = closeDescriptor(file.fd) && ok;
    file.fd = -1;
    return ok;
}
