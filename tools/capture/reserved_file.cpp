// Output files with disk space held for their end.
#include "tools/capture/reserved_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t kClaimStep = 16 << 20;  // claims grow by at least this much

std::int64_t fileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(limit.rlim_cur);
}

bool claimUpTo(ReservedFile& file, std::int64_t end) {
    if (fallocate(file.fd, FALLOC_FL_KEEP_SIZE, file.claimed, end - file.claimed) == 0) {
        file.claimed = end;
        return true;
    }
    if (errno == EOPNOTSUPP || errno == ENOSYS) file.claiming = false;
    return false;
}

// Keeps the reserve claimed beyond `end`; marks the file full when the disk (or the
// file-size limit) has no more.
void keepReserve(ReservedFile& file, std::int64_t end) {
    if (file.full) return;
    const std::int64_t wanted = end + file.reserve;
    if (wanted > file.limit) {
        file.full = true;
        return;
    }
    if (!file.claiming || wanted <= file.claimed) return;
    if (claimUpTo(file, std::min(file.limit, std::max(wanted, file.claimed + kClaimStep)))) return;
    if (file.claiming && !claimUpTo(file, wanted) && file.claiming) file.full = true;
}

}  // namespace

bool openReservedFile(ReservedFile& file, const std::string& path, const std::string& name,
                      std::int64_t reserve, std::string& error) {
    file = ReservedFile{};
    file.limit = fileSizeLimit();
    file.reserve = reserve;
    file.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file.fd < 0) {
        error = "cannot write " + name + ": " + std::strerror(errno);
        return false;
    }
    keepReserve(file, 0);
    if (file.full) {
        closeReservedFile(file);
        unlink(path.c_str());
        error = "not enough room for " + name + ": it needs " + std::to_string(reserve >> 20) +
                " MB free to begin with";
        return false;
    }
    return true;
}

void setReserve(ReservedFile& file, std::int64_t reserve) { file.reserve = reserve; }

int writeReserved(ReservedFile& file, const std::uint8_t* data, int count) {
    if (count <= 0) return 0;
    keepReserve(file, file.position + count);
    if (file.position + count > file.limit) {  // past the limit the kernel would send SIGXFSZ
        file.full = true;
        if (!file.writeError) file.writeError = EFBIG;
        return -EFBIG;
    }
    int done = 0;
    while (done < count) {
        const ssize_t wrote = pwrite(file.fd, data + done, static_cast<std::size_t>(count - done),
                                     file.position + done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int problem = wrote < 0 ? errno : ENOSPC;
            file.full = true;
            if (!file.writeError) file.writeError = problem;
            return -problem;
        }
        done += static_cast<int>(wrote);
    }
    file.position += count;
    file.size = std::max(file.size, file.position);
    return count;
}

std::int64_t seekReserved(ReservedFile& file, std::int64_t offset, int whence) {
    std::int64_t target = offset;
    if (whence == SEEK_CUR) target = file.position + offset;
    if (whence == SEEK_END) target = file.size + offset;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -EINVAL;
    if (target < 0) return -EINVAL;
    file.position = target;
    return target;
}

bool closeReservedFile(ReservedFile& file) {
    if (file.fd < 0) return true;
    bool ok = ftruncate(file.fd, file.size) == 0;  // frees the claim beyond the data
    ok = close(file.fd) == 0 && ok;
    file.fd = -1;
    return ok;
}
