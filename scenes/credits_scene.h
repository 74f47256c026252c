// The credits scene (state 4): a spinning, bulging textured surface behind three groups
// of bars and credit pictures that glide in, wait and glide out, and white flashes.
#pragma once

#include <vector>

namespace CreditsScene {

constexpr int kGridSide = 30;  // the surface is kGridSide x kGridSide vertices
constexpr int kFlashCount = 11;

struct GridVertex {
    float x, y, z;  // position
    float u, v;     // texture coordinates
};

struct State {
    int sceneMs = 0;         // sum of the deltas of the frames it ran in
    float fadeLevel = 1.0f;  // alpha of the white flash
    int flashIndex = 0;      // next entry of flashTimes
    int flashTimes[kFlashCount] = {12000, 12600, 13900, 14700, 16000, 16600,
                                   17900, 18500, 19250, 19450, 19650};
    float spinAngle = 0.0f;  // degrees
    float envOffset = 0.0f;  // texture drift along u; half of it along v
    float slideSpeed[3] = {1.0f, 1.0f, 1.0f};
    float slidePos[3] = {1.4f, 1.4f, 1.4f};
    std::vector<GridVertex> surfaceGrid;  // row j, column i at kGridSide * j + i
};

// The scene's one state.
State& state();

// Fills the surface grid: a square of side 1 bulging 3 units away from the viewer.
void buildSurfaceGrid(State& s);
// One frame's arithmetic: clock, flash, spin and drift, and (for the first 7 s) the
// sliding groups.
void update(State& s, int deltaMs, float step);
// The surface with the blend function the frame before left, the groups, the flash.
// Leaves depth testing off.
void draw(const State& s);

void prepare();  // builds its vertex grid while loading
void render();   // one frame in state 4: update from the frame clock, then draw
// In a GL context given back after a loss: once the scene has begun, depth testing off,
// as it leaves it for the street scene.
void restoreGlState();
void release();  // frees the grid at exit

}  // namespace CreditsScene
