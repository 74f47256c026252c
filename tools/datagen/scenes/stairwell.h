// The stairwell that treppe.3ds builds and objekt.3ds hangs its gimbal in: its shape,
// and the one camera journey both files fly, keyed on the music's phrases.
#pragma once

#include "tools/datagen/scenes/mesh_builder.h"

#include <vector>

namespace stairwell {

constexpr float kStepAngle = kPi / 12;  // 24 steps a turn
constexpr float kRise = 0.22f;
constexpr float kInner = 1.15f;          // the open well inside the steps
constexpr float kOuter = 2.8f;
constexpr float kWallRadius = 2.9f;
constexpr float kInnerRail = 1.2f;
constexpr float kOuterRail = 2.62f;
constexpr float kCeiling = 25.0f;
constexpr float kSkylightRadius = 2.1f;
constexpr float kFirstWindow = 0.9f;     // angle of the lowest window
constexpr float kWindowSpacing = 2 * kPi / 3;
constexpr float kWindowHalfAngle = 0.17f;
constexpr float kWindowRadius = 2.86f;
constexpr float kWindowSill = 1.0f;      // above the tread below
constexpr float kWindowHeight = 1.9f;
constexpr float kCord = 0.75f;           // wall lamp: hook to bulb

// The stairs scene plays 4 keyframes a second for the 27 s of its state.
constexpr int kJourneyFrames = 110;

Vec polar(float angle, float radius, float y);
// Where the skylight's lamp hangs: above the well, a centimetre off its axis and halfway
// between two treads' end faces, so that no face lies edge-on to it (such a face would be
// lit or dark by rounding alone).
Vec skylightLamp();
// Tread height at an angle along the spiral (the floor below the first step).
float treadHeight(float angle);

// Keyframe of the stairs scene at which bar `bar` of the music's stairs section begins.
int frameOfStairsBar(double bar);

struct CameraKey {
    int frame;
    Vec eye;
    Vec target;
    float roll;  // degrees
};

// The camera's keys, in the show's space.
std::vector<CameraKey> journey();
// Where the gimbal hangs at a keyframe of the journey (its keys, in the show's space).
std::vector<VectorKey3ds> gimbalFlight();

// The tracks of a camera that flies the journey.
struct CameraTracks {
    std::vector<VectorKey3ds> eye;
    std::vector<VectorKey3ds> target;
    std::vector<ScalarKey3ds> roll;
};
CameraTracks journeyTracks(const Vec& eyeOffset = {});

// A wall lamp swinging on its hook: rotation keys, and where its bulb hangs and where
// its light points at each key.
struct LampSwing {
    Vec hook;
    std::vector<RotationKey3ds> keys;
    std::vector<int> frames;
    std::vector<Vec> bulb;
    std::vector<Vec> aim;
};
LampSwing lampSwing(float angle, int index);

}  // namespace stairwell
