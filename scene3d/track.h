// Keyframe tracks: preparing their spline tangents and rotation controls once, and
// evaluating them at a time. Positions, scales, colours, fields of view and rolls follow
// Hermite segments with tension, continuity and bias; rotations interpolate between
// the keys' absolute orientations with extra whole turns where a key asks for them.
#pragma once

#include "scene3d/scene_records.h"

// NullTrack without keys, SingleKey with one (nothing to compute), else Ok.
SceneError prepareTrack(Track* track);
SceneError prepareRotationTrack(Track* track);

// BadFrame for a negative time and NullTrack for a missing or empty track leave the
// output as it was (evaluateHide writes 0 on NullTrack). Each evaluation moves the
// track's cursor.
SceneError evaluateScalar(Track* track, float time, float& out);
// `wrap` false evaluates a repeating or looping track without wrapping the time
// (colour tracks).
SceneError evaluateVector(Track* track, float time, Vec3& out, bool wrap = true);
SceneError evaluateRotation(Track* track, float time, Quat& out);
SceneError evaluateHide(Track* track, float time, int& out);
SceneError evaluateMorph(Track* track, float time, MorphState& out);

// The ease curve of a segment: s in 0..1, easeFrom of its first key, easeTo of its last.
float ease(float s, float easeFrom, float easeTo);
