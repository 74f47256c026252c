// The stairs scene (state 2): the staircase and, drawn over it, the flying object, both
// keyframed mesh scenes seen through their first camera; a band of notes scrolling along
// the bottom; a white flash at the start and a fade to black at the end.
#pragma once

struct MeshScene;

namespace StairsScene {

constexpr int kFlashEndMs = 5000;          // the white flash fades before this scene time
constexpr int kBlackFadeStartMs = 23000;   // the black fade runs after it
constexpr float kFlashFadeRate = 0.004347826f;   // per frame step: 230 steps to clear
constexpr float kBlackFadeRate = 0.0055555557f;  // per frame step: 180 steps to black
constexpr float kNotesRate = 0.005f;             // texture offset per frame step
constexpr float kKeyframeRate = 0.05f;           // keyframe units per frame step
constexpr float kLastObjectFrame = 100.0f;       // the object is drawn up to this keyframe
constexpr float kLightAttenuation = 0.9f;        // constant attenuation of every light

struct State {
    bool firstFrame = true;
    int sceneMs = 0;            // sum of the deltas of the frames drawn in this state
    float fadeLevel = 1.0f;     // alpha of the white flash, later of the black fade
    float notesOffset = 0.0f;   // horizontal texture offset of the notes band
    float stairsFrame = 0.0f;   // keyframe time of the staircase
    float objectFrame = 0.0f;   // keyframe time of the object
    MeshScene* stairsMesh = nullptr;  // DATA\treppe.3ds
    MeshScene* objectMesh = nullptr;  // DATA\objekt.3ds
};

enum class Fade { None, White, Black };

// One frame's arithmetic: the scene clock, the fade level, the notes offset and both
// keyframe times.
void advance(State& state, int deltaMs, float step);
// Which tint lies over the picture after `advance` (its alpha is fadeLevel).
Fade fadeOf(const State& state);
// Whether the object is still updated and drawn: for good, not once its keyframe time
// has passed the last frame.
bool drawsObject(const State& state);

// The scene's one state.
State& state();

void prepare();  // loads its mesh scenes while loading
void render();   // draws one frame in state 2
// In a GL context given back after a loss: lights the stairs' lights again once the
// scene has begun (its first frame lit them, and later scenes rely on them).
void restoreGlState();
void release();  // frees its mesh scenes at exit

}  // namespace StairsScene
