// What the layer keeps in ES buffers between draws (interleaved arrays by address, batches
// by their bytes): entries with the bytes their buffer holds, dropped least recently drawn
// first once a count or a size is reached.
#pragma once

#include <algorithm>
#include <vector>

#include "gles/layer.h"

namespace gles {

struct KeptBuffer {
    const unsigned char* data;         // where the bytes were drawn from (arrays only)
    std::vector<unsigned char> bytes;  // what the buffer holds
    GLuint buffer;                     // 0: none made yet
    unsigned long long lastUse;
};

struct KeptBuffers {
    std::vector<KeptBuffer> entries;
    std::size_t bytes = 0;
    unsigned long long uses = 0;
};

// The least recently drawn entries go, buffers and all, until one more of `size` bytes fits
// within `mostEntries` and `mostBytes`.
inline void makeRoom(KeptBuffers& kept, std::size_t size, std::size_t mostEntries, std::size_t mostBytes) {
    while (!kept.entries.empty() && (kept.entries.size() >= mostEntries || kept.bytes + size > mostBytes)) {
        auto oldest = std::min_element(kept.entries.begin(), kept.entries.end(),
                                       [](const KeptBuffer& a, const KeptBuffer& b) { return a.lastUse < b.lastUse; });
        if (oldest->buffer) {
            arrayBufferDeleted(oldest->buffer);
            glDeleteBuffers(1, &oldest->buffer);
        }
        kept.bytes -= oldest->bytes.size();
        kept.entries.erase(oldest);
    }
}

}  // namespace gles
