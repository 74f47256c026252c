// The timeline's state table and the volume fade at the end of the show.
#include "shell/timeline.h"

SceneState Timeline::stateAt(std::int32_t elapsedMs) const {
    SceneState passed = 0;
    for (std::int32_t time : switchTimes)
        if (time <= elapsedMs) ++passed;
    return passed;
}

bool Timeline::fade(std::int32_t elapsedMs, float frameStep) {
    fadeAccumulator += frameStep;
    if (elapsedMs <= kFadeStartMs) return false;
    if (fadeAccumulator > kFadeThreshold) {
        if (volume > 0) volume -= 1;
        fadeAccumulator = 0.0f;  // the excess is dropped, not carried
    }
    return true;
}

Timeline& timeline() {
    static Timeline instance;
    return instance;
}
