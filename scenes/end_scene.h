// The end scene (state 7): a rippling wireframe disc over a sepia backdrop, the portrait
// sliding in, the closing line, then darkening with jumping noise, the greetings and the
// fade to black.
#pragma once

struct RandomGenerator;

namespace EndScene {

constexpr int kRings = 50;  // the disc joins rings 0..50

struct State {
    int sceneMs = 0;               // sum of the deltas of the frames it ran in
    float stepAccumulator = 0.0f;  // frame steps towards the next noise jump
    float waveA = 0.0f;            // first phase of the ripple
    float waveB = 0.5f;            // second phase of the ripple
    float wavePhase = 0.25f;       // phase of the ripple's overall swing
    float womanAngle = 0.0f;       // slide-in angle of the portrait, 0..1.571
    float endTextLevel = 0.0f;     // alpha of the closing line
    float noiseLevel = 0.0f;       // grey of the noise and alpha of the darkening
    float noiseJitter[2] = {0.0f, 0.0f};
    float greetsLevel = 0.0f;      // alpha of the greetings
    float fadeLevel = 0.0f;        // alpha of the final black fade
};

// The scene's one state.
State& state();

// Height of ring j (0..50) of the disc.
float ringHeight(const State& s, int j);

// One frame's arithmetic: clock, ripple phases, levels with their clamps, and the noise
// jump (two draws of `random`) whenever 10 steps have gathered after 8000 ms.
void update(State& s, int deltaMs, float step, RandomGenerator& random);
// Backdrop and disc, portrait, closing line, darkening and noise, greetings, black fade.
// Leaves the blend function (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) and polygons filled.
void draw(const State& s);

void prepare();  // sets its start values while loading
void render();   // one frame in state 7: update from the frame clock, then draw

}  // namespace EndScene
