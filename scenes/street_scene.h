// The street scene (state 5): a night street as the backdrop, the four lines of a poem
// sliding in from the left and later zooming away, the star mesh scene blended over
// them with its big star outlined once more, and a warm tint over everything.
//
// It draws without depth testing (the scene before leaves it off) and is lit by the GL
// lights the stairs scene switched on.
#pragma once

struct MeshScene;

namespace StreetScene {

constexpr int kLineCount = 4;
constexpr int kSlideInStartMs = 3500;  // the lines slide in between these scene times
constexpr int kSlideInEndMs = 8000;
constexpr int kZoomStartMs = 16000;    // and zoom out after this one
constexpr float kStageSteps = 30.0f;   // frame steps between two poem stages
constexpr int kLastSlideInStage = 3;
constexpr int kFirstZoomStage = 4;   // stage 4 zooms line 0, stage 5 lines 0 and 1...
constexpr int kLastZoomStage = 7;
constexpr float kAngleRate = 0.01f;    // slide-in angle per frame step
constexpr float kRightAngle = 1.571f;  // where the slide-in stops
constexpr float kZoomRate = 0.0125f;   // scale per frame step
constexpr float kKeyframeRate = 0.06666667f;
// The range of the texture coordinate v that holds each poem line.
constexpr float kLineBands[kLineCount][2] = {{0.0f, 0.2929f}, {0.2929f, 0.5f}, {0.5f, 0.7617f}, {0.7617f, 1.0f}};

struct State {
    bool firstFrame = true;
    int sceneMs = 0;
    float stepAccumulator = 0.0f;  // frame steps gathered towards the next poem stage
    // 0..3: the last line that has started to slide in; 4..7: lines 0..poemStage-4 zoom.
    int poemStage = 0;
    float lineAngle[kLineCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    float lineScale[kLineCount] = {1.0f, 1.0f, 1.0f, 1.0f};
    float starFrame = 0.0f;  // keyframe time of the star scene
    MeshScene* starMesh = nullptr;  // DATA\stern.3ds
};

// One frame's arithmetic: the scene clock, the poem stages, angles and scales, and the
// star's keyframe time.
void advance(State& state, int deltaMs, float step);
// The last poem line drawn (the stage counts on past the four lines).
int lastDrawnLine(const State& state);
// A line's opacity after `advance`: the sine of its angle until the zoom may start, then
// 2 - its scale (below 0 once it has grown past 2; GL clamps it).
float lineAlpha(const State& state, int line);

// The scene's one state.
State& state();

void prepare();  // loads its mesh scene while loading
void render();   // draws one frame in state 5
// In a GL context given back after a loss: what its first frame set, once it has begun.
void restoreGlState();
void release();  // frees its mesh scene at exit

}  // namespace StreetScene
