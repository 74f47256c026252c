// Interleaved arrays kept in ES buffers between draws. The show draws its meshes from the
// same memory frame after frame, so an array whose bytes are those last uploaded from that
// address is drawn from its buffer without another upload. Exact: the bytes are compared
// in full with a copy kept here, and an array changed in place is uploaded again.
#include <cstring>

#include "gles/kept_buffers.h"

namespace gles {

namespace {

constexpr std::size_t kMostArrays = 48;
constexpr std::size_t kMostBytes = std::size_t{32} << 20;

KeptBuffers& kept() {
    static KeptBuffers arrays;
    return arrays;
}

}  // namespace

GLuint bindKeptArray(const unsigned char* data, std::size_t size) {
    if (size > kMostBytes) return 0;
    KeptBuffers& cache = kept();
    ++cache.uses;
    for (KeptBuffer& array : cache.entries) {
        if (array.data != data || array.bytes.size() != size) continue;
        array.lastUse = cache.uses;
        bindArrayBuffer(array.buffer);
        if (std::memcmp(array.bytes.data(), data, size) != 0) {
            std::memcpy(array.bytes.data(), data, size);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
        }
        return array.buffer;
    }
    makeRoom(cache, size, kMostArrays, kMostBytes);
    KeptBuffer array{data, std::vector<unsigned char>(data, data + size), 0, cache.uses};
    glGenBuffers(1, &array.buffer);
    bindArrayBuffer(array.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
    cache.bytes += size;
    cache.entries.push_back(std::move(array));
    return cache.entries.back().buffer;
}

void forgetKeptArrays() { kept() = KeptBuffers{}; }

}  // namespace gles
