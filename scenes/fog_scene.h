// The fog scene (state 6): a keyframed mesh scene drawn unlit in grey fog through three
// cameras in turn, each cut preceded by a quick fade to black, under thin black lines
// that sway near the top left corner; a last fade to black ends it.
#pragma once

#include <array>

struct MeshScene;

// The fog the scene hands to GL; the fog stays on for the rest of the show.
struct FogSettings {
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int mode = 0;
    float density = 0.0f;
    float start = 0.0f;
    float end = 0.0f;

    // Stores the values and gives them to GL: mode, colour, density, hint, start, end;
    // then the clear colour, and fog on.
    void apply(float r, float g, float b, float a, int fogMode, float fogDensity, float fogStart,
               float fogEnd);
};

namespace FogScene {

constexpr int kLineCount = 8;
constexpr int kFirstCutMs = 2000;   // camera 1 after this scene time
constexpr int kSecondCutMs = 4000;  // camera 2 after this one
constexpr float kFlashRate = 0.04f;       // black fade per frame step: 25 steps to black
constexpr float kKeyframeRate = 0.2f;     // keyframe units per frame step
constexpr float kExtraTransparency = 1.0f;
// The phases of the swaying lines, as the scene sets them while loading.
constexpr std::array<float, kLineCount> kStartPhases = {0.0f, 0.2f, 0.6f, -1.1f, 1.3f, 2.9f, -0.31f, 0.7f};

struct State {
    bool firstFrame = true;
    int sceneMs = 0;
    int cameraIndex = 0;     // 0, 1, 2
    float flashLevel = 0.0f; // alpha of the black fade
    std::array<float, kLineCount> linePhase = kStartPhases;
    float meshFrame = 0.0f;  // keyframe time, back to 0 at each cut
    FogSettings fog;
    MeshScene* fogMesh = nullptr;  // DATA\g.3ds
};

// One frame's arithmetic: the scene clock, the camera cuts, the line phases, the
// keyframe time and the fade.
void advance(State& state, int deltaMs, float step);
// Whether a scene time lies in one of the three fades to black (before each cut and at
// the end).
bool inFade(int sceneMs);
// Where line i lies in overlay space: the vertical one at x, the horizontal one at y.
float verticalLineX(const State& state, int line);
float horizontalLineY(const State& state, int line);

// The scene's one state.
State& state();

void prepare();  // loads its mesh scene while loading
void render();   // draws one frame in state 6
// In a GL context given back after a loss: the fog and switches its first frame set
// (the end scene draws in that fog too), once it has begun.
void restoreGlState();
void release();  // frees its mesh scene at exit

}  // namespace FogScene
