// Interleaved arrays kept in ES buffers between draws. The show draws its meshes from the
// same memory frame after frame, so an array whose bytes are those last uploaded from that
// address is drawn from its buffer without another upload. Exact: the bytes are compared
// in full with a copy kept here, and an array changed in place is uploaded again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gles/layer.h"

namespace gles {

namespace {

constexpr std::size_t kMostArrays = 48;
constexpr std::size_t kMostBytes = std::size_t{32} << 20;

struct KeptArray {
    const unsigned char* data;
    std::vector<unsigned char> bytes;  // what the buffer holds
    GLuint buffer;
    unsigned long long lastUse;
};

struct KeptArrays {
    std::vector<KeptArray> arrays;
    std::size_t bytes = 0;
    unsigned long long uses = 0;
};

KeptArrays& kept() {
    static KeptArrays arrays;
    return arrays;
}

// The least recently drawn arrays go until one more of `size` bytes fits.
void makeRoom(KeptArrays& cache, std::size_t size) {
    while (!cache.arrays.empty() && (cache.arrays.size() >= kMostArrays || cache.bytes + size > kMostBytes)) {
        auto oldest = std::min_element(cache.arrays.begin(), cache.arrays.end(),
                                       [](const KeptArray& a, const KeptArray& b) { return a.lastUse < b.lastUse; });
        arrayBufferDeleted(oldest->buffer);
        glDeleteBuffers(1, &oldest->buffer);
        cache.bytes -= oldest->bytes.size();
        cache.arrays.erase(oldest);
    }
}

}  // namespace

GLuint bindKeptArray(const unsigned char* data, std::size_t size) {
    if (size > kMostBytes) return 0;
    KeptArrays& cache = kept();
    ++cache.uses;
    for (KeptArray& array : cache.arrays) {
        if (array.data != data || array.bytes.size() != size) continue;
        array.lastUse = cache.uses;
        bindArrayBuffer(array.buffer);
        if (std::memcmp(array.bytes.data(), data, size) != 0) {
            std::memcpy(array.bytes.data(), data, size);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
        }
        return array.buffer;
    }
    makeRoom(cache, size);
    KeptArray array{data, std::vector<unsigned char>(data, data + size), 0, cache.uses};
    glGenBuffers(1, &array.buffer);
    bindArrayBuffer(array.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
    cache.bytes += size;
    cache.arrays.push_back(std::move(array));
    return cache.arrays.back().buffer;
}

void forgetKeptArrays() { kept() = KeptArrays{}; }

}  // namespace gles
