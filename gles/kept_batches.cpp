// Batches kept in ES buffers by their bytes. A scene often draws the same small batch many
// times, each under its own matrix (a disk at every dot of a chain), and the same again
// next frame; WebGL charges every upload, so a batch whose bytes were streamed before is
// kept in a buffer of its own the second time and drawn from it from then on. Exact: the
// bytes are compared in full.
#include <cstring>

#include "gles/kept_buffers.h"

namespace gles {

namespace {

constexpr std::size_t kLargestBatch = std::size_t{64} << 10;
constexpr std::size_t kMostBatches = 256;
constexpr std::size_t kMostBytes = std::size_t{8} << 20;

KeptBuffers& kept() {
    static KeptBuffers batches;
    return batches;
}

}  // namespace

bool bindKeptBatch(const void* data, std::size_t size) {
    if (size == 0 || size > kLargestBatch) return false;
    KeptBuffers& cache = kept();
    ++cache.uses;
    for (KeptBuffer& batch : cache.entries) {
        if (batch.bytes.size() != size || std::memcmp(batch.bytes.data(), data, size) != 0) continue;
        batch.lastUse = cache.uses;
        if (batch.buffer) {
            bindArrayBuffer(batch.buffer);
            return true;
        }
        glGenBuffers(1, &batch.buffer);
        bindArrayBuffer(batch.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
        return true;
    }
    makeRoom(cache, size, kMostBatches, kMostBytes);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    cache.entries.push_back({nullptr, std::vector<unsigned char>(bytes, bytes + size), 0, cache.uses});
    cache.bytes += size;
    return false;
}

void forgetKeptBatches() { kept() = KeptBuffers{}; }

}  // namespace gles
