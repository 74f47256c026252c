// A malloc'ed byte buffer that frees itself: member bytes and decoded pixels.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using ByteBuffer = std::unique_ptr<unsigned char[], FreeBytes>;
