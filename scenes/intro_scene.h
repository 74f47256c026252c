// The intro (states 0 and 1): map, noise, symbols, scroller, flare swarm, lines and the
// folding logo. Its state is one struct; `update` does one frame's arithmetic on it (the
// scene clock, levels, jumps, folds, random draws) and `draw` turns it into GL calls.
#pragma once

#include <vector>

#include "scenes/random.h"

struct IntroPair {
    float x = 0.0f, y = 0.0f;
};

struct IntroVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct IntroState {
    static constexpr int kJumps = 6;
    static constexpr int kLogoRows = 20;
    static constexpr int kLogoColumns = 8;
    static constexpr int kLogoVertices = kLogoRows * kLogoColumns;

    bool firstFrame = true;
    int introMs = 0;               // sum of the frame deltas of the frames the scene ran
    float stepAccumulator = 0.0f;  // steps since the last noise jump or fold row
    float noiseLevel = 0.0f;
    float scrollLevel = 0.0f;
    float scrollOffset = 0.0f;
    int symbolIndex = 0;  // 0 none, 1..4
    int jumpIndex = 0;    // map jumps made, 0..6
    int jumpTimes[kJumps] = {3420, 3660, 3900, 5650, 5890, 6130};
    IntroPair mapJitter;
    float mapLevel = 1.0f;
    float mapDepth = -1.0f;
    float mapDepthRate = 0.001f;
    float mapDepthScale = 1.0f;
    IntroPair noiseJitter;  // also scales and skews the symbol
    float symbolJitterDivisor = 12.0f;
    float swarmPhase[3] = {1.0f, 0.2f, 1.5f};
    int swarmCount = 150;
    float swarmDepth = 0.75f;
    float lineEnd = 1.2f;
    float lineSpread = 0.0f;
    float lineLevel = 0.7f;
    float logoLevel = 0.0f;
    int foldRows = 0;  // rows folding, counted from the top row down, 0..20
    float foldAngle[kLogoRows] = {};
    IntroPair wobblePhase;
    IntroPair wobbleAmp;
    std::vector<IntroVertex> logoGrid;  // rest positions; 160 once built
    IntroPair wobbledGrid[kLogoVertices] = {};

    // The lines are drawn before the logo's step moves them apart and fades them, so a
    // frame draws them with the spread and level they had before that step.
    float linesDrawnSpread = 0.0f;
    float linesDrawnLevel = 0.7f;
};

namespace IntroScene {

// The scene's one state, for the show.
IntroState& state();

void buildLogoGrid();    // builds the logo's vertex grid while loading
void render();           // draws one frame in states 0 and 1
void releaseLogoGrid();  // frees the grid at exit

// Vertex r * 8 + c rests at (c * 0.03125, r * 0.05, 0).
void fillLogoGrid(IntroState& s);
// One frame's arithmetic: the clock, phases, levels, symbol, map jump, fold counter,
// the map's dimming and drift, the noise jump, swarm depth, lines, folds and wobble.
// Random draws come from `random` in the order the drawing would take them.
void update(IntroState& s, int deltaMs, float step, RandomGenerator& random);
// The frame's GL calls from the state. Leaves blending on (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA), depth writes off, depth testing on; texturing off from 7201
// to 7600 scene ms and on otherwise.
void draw(const IntroState& s);

// Position of flare i of the swarm for the swarm's phases (before the swarm's own shift).
IntroVertex swarmFlarePosition(const float phase[3], int i);

}  // namespace IntroScene
