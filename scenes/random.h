// The show's one random generator: integers 0..32767 from a linear congruential
// sequence, seeded from the calendar time while loading and in the intro's first frame.
#pragma once

#include <cstdint>

struct RandomGenerator {
    std::uint32_t state = 1;

    void seed(std::uint32_t value) { state = value; }
    int next() {  // 0..32767
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fffu);
    }
    float unit() { return static_cast<float>(next()) / 32768.0f; }  // [0, 1)
};

// The process's one generator.
RandomGenerator& showRandom();
// Reseeds the generator with the current calendar time in seconds.
void seedShowRandomFromClock();
