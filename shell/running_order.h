// The show's running order, as the scenes hand it to the driver: which steps run after
// each progress mark while loading, which scenes draw in each scene state, and which
// release at exit. The shell owns the mechanism (marks, frames, shutdown) and names no
// scene; `scenes/` fills the table.
#pragma once

#include <vector>

using SceneStep = void (*)();

struct RunningOrder {
    // The progress marks drawn while loading; the driver then opens the music and draws 100.
    static constexpr int kMarkCount = 10;
    static constexpr int kMarks[kMarkCount] = {9, 18, 27, 36, 45, 54, 63, 72, 81, 90};
    static constexpr int kStateCount = 8;

    std::vector<SceneStep> afterMark[kMarkCount];  // run after kMarks[i], in order
    std::vector<SceneStep> draws[kStateCount];     // per scene state, in drawing order
    std::vector<SceneStep> releases;               // at exit, in order
    // After a lost GL context is given back and the shell has made its own objects again:
    // the GL state that scenes set once (in their first frame) and that they or later
    // scenes rely on, set again by each scene that has begun.
    std::vector<SceneStep> afterContextRestored;
};

// The order the driver and runFrame follow; an empty one (black frames) until set.
const RunningOrder& currentRunningOrder();
void useRunningOrder(const RunningOrder& order);
