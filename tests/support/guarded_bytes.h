// Bytes that end exactly where readable memory ends: the page after them is mapped with no
// access, so a reader that goes past their end stops the test with a fault at once instead
// of reading whatever follows.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

class GuardedBytes {
public:
    explicit GuardedBytes(std::size_t size) : size_(size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pages_ = (size + page - 1) / page * page + page;
        void* mapped = mmap(nullptr, pages_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return;
        base_ = static_cast<unsigned char*>(mapped);
        mprotect(base_ + pages_ - page, page, PROT_NONE);
        data_ = base_ + pages_ - page - size;
    }
    GuardedBytes(const void* bytes, std::size_t size) : GuardedBytes(size) {
        if (data_) std::memcpy(data_, bytes, size);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() {
        if (base_) munmap(base_, pages_);
    }
    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_ = 0, pages_ = 0;
    unsigned char* base_ = nullptr;
    unsigned char* data_ = nullptr;
};
