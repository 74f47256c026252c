// The show's timeline: which scene state the next frame draws, when the music starts,
// how its volume steps down at the end, and when the show is over.
#pragma once

#include <cstdint>

using SceneState = int;  // 0..7

struct Timeline {
    static constexpr int kSwitchCount = 7;
    static constexpr std::int32_t kMusicStartMs = 3600;
    static constexpr std::int32_t kFadeStartMs = 149500;  // fade on frames after this
    static constexpr float kFadeThreshold = 8.0f;         // frame steps per volume step
    static constexpr std::int32_t kEndMs = 166500;

    SceneState state = 0;
    std::int32_t switchTimes[kSwitchCount] = {11000, 23000, 50000, 91600, 111500, 135700, 142000};
    bool musicStarted = false;
    std::int32_t volume = 100;     // master volume handed to the audio layer, 0..100
    float fadeAccumulator = 0.0f;  // frame steps since the last volume step

    // The state for an elapsed time: the number of switch times at or before it.
    SceneState stateAt(std::int32_t elapsedMs) const;
    // After a frame is drawn: the next frame draws the state of this frame's time.
    void advance(std::int32_t elapsedMs) { state = stateAt(elapsedMs); }
    // Per frame, after the scene: gathers the step and lowers the volume once more
    // than kFadeThreshold steps have gathered, on frames after kFadeStartMs. True when
    // the volume is to be handed to the audio layer this frame.
    bool fade(std::int32_t elapsedMs, float frameStep);
};

// The process's one timeline.
Timeline& timeline();
