// Batches kept in ES buffers by their bytes. A scene often draws the same small batch many
// times, each under its own matrix (a disk at every dot of a chain, the same quad of a
// text), and the same again next frame; WebGL charges every upload, so a batch whose bytes
// were streamed before is kept in a buffer of its own the second time and drawn from it
// from then on. Exact: the bytes are compared in full.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gles/layer.h"

namespace gles {

namespace {

constexpr std::size_t kLargestBatch = std::size_t{64} << 10;
constexpr std::size_t kMostBatches = 256;
constexpr std::size_t kMostBytes = std::size_t{8} << 20;

struct KeptBatch {
    std::vector<unsigned char> bytes;
    GLuint buffer;  // 0: seen once, not kept yet
    unsigned long long lastUse;
};

struct KeptBatches {
    std::vector<KeptBatch> batches;
    std::size_t bytes = 0;
    unsigned long long uses = 0;
};

KeptBatches& kept() {
    static KeptBatches batches;
    return batches;
}

// The least recently drawn batches go until one more of `size` bytes fits.
void makeRoom(KeptBatches& cache, std::size_t size) {
    while (!cache.batches.empty() && (cache.batches.size() >= kMostBatches || cache.bytes + size > kMostBytes)) {
        auto oldest = std::min_element(cache.batches.begin(), cache.batches.end(),
                                       [](const KeptBatch& a, const KeptBatch& b) { return a.lastUse < b.lastUse; });
        if (oldest->buffer) {
            arrayBufferDeleted(oldest->buffer);
            glDeleteBuffers(1, &oldest->buffer);
        }
        cache.bytes -= oldest->bytes.size();
        cache.batches.erase(oldest);
    }
}

}  // namespace

bool bindKeptBatch(const void* data, std::size_t size) {
    if (size == 0 || size > kLargestBatch) return false;
    KeptBatches& cache = kept();
    ++cache.uses;
    for (KeptBatch& batch : cache.batches) {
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
    makeRoom(cache, size);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    cache.batches.push_back({std::vector<unsigned char>(bytes, bytes + size), 0, cache.uses});
    cache.bytes += size;
    return false;
}

void forgetKeptBatches() { kept() = KeptBatches{}; }

}  // namespace gles
