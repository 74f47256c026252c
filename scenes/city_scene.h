// The city scene (state 3): a sliding skyline behind film-edge bands, a rising tree,
// chains of dots and ring symbols, and in front a growing glowing thread with its flares.
#pragma once

#include <vector>

struct RandomGenerator;
class GLUquadric;

namespace CityScene {

constexpr int kThreadPoints = 300;

struct ThreadPoint {
    float x, y, z;
};

struct State {
    int sceneMs = 0;               // sum of the deltas of the frames it ran in
    float stepAccumulator = 0.0f;  // frame steps since the thread last grew
    int pointCount = 1;            // thread points drawn, 1..300
    float cityX = 1.0f;            // left edge of the skyline (overlay space)
    float threadPhase[3] = {1.0f, 0.2f, 1.5f};
    float threadX = 1.5f;          // the thread's x offset in scene space
    float ringTimer = 0.0f;        // countdown to the next reshuffle of the ring symbols
    int ringKind[4] = {0, 0, 0, 0};
    float columnY = 0.8f;          // first dot of the column
    float rowX = 1.1f;             // first dot of the row
    float columnAlpha = 0.75f, rowAlpha = 0.75f, arcAlpha = 0.75f;
    float arcAngle = 4.4f;         // radians, first dot of the arc
    float treeLevel = 0.0f;        // grey level of the tree
    float treeRise = 0.0f;         // how far the tree has moved up
    std::vector<ThreadPoint> threadPoints;  // kThreadPoints once prepared; recomputed each frame
    GLUquadric* ringQuadric = nullptr;      // every dot and ring symbol
};

// The scene's one state.
State& state();

// One frame's arithmetic: clocks, slides, fades, the thread's growth and points, and the
// ring symbols' reshuffle (three draws of `random` per ring) when their timer is exactly 0.
void update(State& s, int deltaMs, float step, RandomGenerator& random);
// The backdrop in overlay space, then the thread in scene space. Leaves line smoothing,
// blending (GL_SRC_ALPHA, GL_ONE), texturing, depth testing and culling on.
void draw(const State& s);

void prepare();  // makes its point buffer and quadric while loading
void render();   // one frame in state 3: update from the frame clock, then draw
// In a GL context given back after a loss: once the scene has begun, what it leaves that
// the scenes after it draw with (line smoothing on, the blend function GL_SRC_ALPHA, GL_ONE).
void restoreGlState();
void release();  // frees them at exit

}  // namespace CityScene
