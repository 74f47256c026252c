// Keyframe tracks: Hermite segments with tension, continuity and bias, their ends in
// open and looping tracks, ease curves, time wrapping, the search cursor, hide and morph
// keys, and rotations with extra whole turns. Expected values are worked out by hand
// (noted beside each) or by an independent measure such as the angle travelled.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene3d/track.h"
#include "tests/scene3d/scene_fixtures.h"

namespace {

struct KeyCase {
    float frame;
    float value;
    float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
};

// A track whose keys hold `value` in every component, prepared like a loaded one.
std::unique_ptr<Track> makeTrack(TrackMode mode, const std::vector<KeyCase>& cases) {
    auto track = std::make_unique<Track>();
    track->mode = mode;
    for (const KeyCase& keyCase : cases) {
        Key key;
        key.frame = keyCase.frame;
        for (float& v : key.value) v = keyCase.value;
        key.tension = keyCase.tension;
        key.continuity = keyCase.continuity;
        key.bias = keyCase.bias;
        key.easeTo = keyCase.easeTo;
        key.easeFrom = keyCase.easeFrom;
        track->keys.push_back(key);
    }
    linkKeys(*track);
    prepareTrack(track.get());
    return track;
}

float scalarAt(Track* track, float time) {
    float out = -12345;
    EXPECT_EQ(evaluateScalar(track, time, out), SceneError::Ok) << time;
    return out;
}

TEST(TrackPrepare, ResultsByKeyCount) {
    EXPECT_EQ(prepareTrack(nullptr), SceneError::NullTrack);
    EXPECT_EQ(prepareRotationTrack(nullptr), SceneError::NullTrack);
    Track empty;
    EXPECT_EQ(prepareTrack(&empty), SceneError::NullTrack);
    auto single = makeTrack(TrackMode::None, {{5, 7}});
    EXPECT_EQ(prepareTrack(single.get()), SceneError::SingleKey);
    EXPECT_EQ(prepareRotationTrack(single.get()), SceneError::SingleKey);
    auto pair = makeTrack(TrackMode::None, {{0, 0}, {10, 1}});
    EXPECT_EQ(prepareTrack(pair.get()), SceneError::Ok);
    // A single key holds its value from its frame on.
    EXPECT_EQ(scalarAt(single.get(), 5), 7);
    EXPECT_EQ(scalarAt(single.get(), 500), 7);
    EXPECT_EQ(scalarAt(single.get(), 1), 7);
}

TEST(TrackEvaluate, KeysAtZeroAndHundred) {
    auto track = makeTrack(TrackMode::None, {{0, 10}, {100, 30}});
    EXPECT_EQ(scalarAt(track.get(), 150), 30);
    EXPECT_EQ(scalarAt(track.get(), 100), 30);  // segment end, s = 1
    EXPECT_EQ(scalarAt(track.get(), 0), 10);
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 25), 15);  // two keys, tension 0: a straight line
    float out = -1;
    EXPECT_EQ(evaluateScalar(track.get(), -1, out), SceneError::BadFrame);
    EXPECT_EQ(out, -1);
    Vec3 v{1, 2, 3};
    EXPECT_EQ(evaluateVector(nullptr, 5, v), SceneError::NullTrack);
    EXPECT_EQ(v.x, 1);
    Track empty;
    EXPECT_EQ(evaluateVector(&empty, 5, v), SceneError::NullTrack);
    EXPECT_EQ(evaluateVector(nullptr, -5, v), SceneError::BadFrame);
}

TEST(TrackEvaluate, RepeatAndLoopWrapTheTime) {
    for (TrackMode mode : {TrackMode::Repeat, TrackMode::Loop}) {
        auto track = makeTrack(mode, {{0, 0}, {100, 100}});
        auto fresh = makeTrack(mode, {{0, 0}, {100, 100}});
        EXPECT_FLOAT_EQ(scalarAt(track.get(), 250), 50);
        EXPECT_EQ(scalarAt(track.get(), 250), scalarAt(fresh.get(), 50));
    }
    auto open = makeTrack(TrackMode::None, {{0, 0}, {100, 100}});
    EXPECT_EQ(scalarAt(open.get(), 250), 100);
    // Colour tracks are evaluated without the wrap.
    auto colour = makeTrack(TrackMode::Repeat, {{0, 0}, {100, 100}});
    Vec3 rgb;
    ASSERT_EQ(evaluateVector(colour.get(), 250, rgb, false), SceneError::Ok);
    EXPECT_EQ(rgb.x, 100);
}

struct EaseCase {
    float s, easeFrom, easeTo, expected;
};

TEST(TrackEase, Curves) {
    const EaseCase cases[] = {
        {0.3f, 0, 0, 0.3f},           // no ease: s unchanged
        {0.25f, 0.8f, 0.8f, 0.125f},  // scaled to 0.5 and 0.5, k = 1: 2 · s²
        {0.5f, 0.8f, 0.8f, 0.5f},
        {0.75f, 0.8f, 0.8f, 0.875f},  // 1 - 2 · (1 - s)²
        {0.1f, 0.2f, 0.2f, 0.03125f}, // k = 1/1.6: k/0.2 · s²
        {0.5f, 0.2f, 0.2f, 0.5f},     // k · (2s - 0.2)
        {0.9f, 0.2f, 0.2f, 0.96875f},
        {0.25f, 0.5f, 0, 1.0f / 12},  // k = 2/3: k/0.5 · s²
        {0.75f, 0.5f, 0, 2.0f / 3},   // k · (2s - 0.5)
        {1.0f, 0.5f, 0, 1},           // the end of a curve without ease-to
        {0.0f, 0, 0.5f, 0},
        {1.0f, 0, 0.5f, 1},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(ease(c.s, c.easeFrom, c.easeTo), c.expected, 1e-6) << c.s << " " << c.easeFrom << " " << c.easeTo;
    }
}

TEST(TrackEase, EvaluationEasesTheSegment) {
    KeyCase first{0, 0};
    first.easeFrom = 0.8f;
    KeyCase second{100, 100};
    second.easeTo = 0.8f;
    auto track = makeTrack(TrackMode::None, {first, second});
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 12.5f), 3.125f);  // s = 0.125 eased to 0.03125
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 100), 100);
}

TEST(TrackHermite, TwoKeysWithTension) {
    KeyCase first{0, 0};
    first.tension = 0.5f;
    auto track = makeTrack(TrackMode::None, {first, {100, 100}});
    // T0 = 0.5 · 100, T1 = 100; s = 0.5: 0.125 · 50 + 0.5 · 100 - 0.125 · 100.
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 50), 43.75f);
    EXPECT_EQ(track->first->tangentIn[0], 0);
    EXPECT_EQ(track->first->next->tangentOut[0], 0);
}

TEST(TrackHermite, ThreeKeysOpenEnds) {
    auto track = makeTrack(TrackMode::None, {{0, 0}, {10, 10}, {20, 40}});
    const Key& k0 = *track->first;
    const Key& k1 = *k0.next;
    const Key& k2 = *k1.next;
    EXPECT_FLOAT_EQ(k1.tangentIn[3], 20);  // (40 - 0) / 2, every component
    EXPECT_FLOAT_EQ(k1.tangentOut[0], 20);
    EXPECT_FLOAT_EQ(k0.tangentOut[0], 5);   // c = 0.5: 1.5 · (10 - 20) + 0.5 · 40
    EXPECT_FLOAT_EQ(k2.tangentIn[0], 35);   // c = 0.5: 1.5 · (30 - 20) + 0.5 · 40
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 5), 3.125f);    // 0.125 · 5 + 5 - 0.125 · 20
    EXPECT_FLOAT_EQ(scalarAt(track.get(), 15), 23.125f);  // 5 + 0.125 · 20 + 20 - 0.125 · 35
}

struct TcbCase {
    const char* what;
    float frames[3];
    float tension, continuity, bias;
    float tangentIn, tangentOut;
};

TEST(TrackHermite, TensionContinuityBiasOfAMiddleKey) {
    const TcbCase cases[] = {
        // half 15, nIn 2/3, nOut 4/3; both weights (1 - 0.5) / 2.
        {"tension, uneven spacing", {0, 10, 30}, 0.5f, 0, 0, 40.0f / 6, 40.0f / 3},
        // dIn 10, dOut 30; in: 0.125 · 10 + 1.125 · 30, out: 0.375 · 10 + 0.375 · 30.
        {"continuity and bias", {0, 10, 20}, 0, 0.5f, -0.5f, 35, 15},
    };
    for (const TcbCase& c : cases) {
        KeyCase middle{c.frames[1], 10};
        middle.tension = c.tension;
        middle.continuity = c.continuity;
        middle.bias = c.bias;
        auto track = makeTrack(TrackMode::None, {{c.frames[0], 0}, middle, {c.frames[2], 40}});
        EXPECT_NEAR(track->first->next->tangentIn[0], c.tangentIn, 1e-4) << c.what;
        EXPECT_NEAR(track->first->next->tangentOut[0], c.tangentOut, 1e-4) << c.what;
    }
}

TEST(TrackHermite, ALoopingTrackJoinsItsEnds) {
    // Values 0, 10, 0: looping, the first key's neighbours are the middle key on both
    // sides, so its tangents cancel; open, its out-tangent is 1.5 · 10.
    auto loop = makeTrack(TrackMode::Loop, {{0, 0}, {10, 10}, {20, 0}});
    auto open = makeTrack(TrackMode::None, {{0, 0}, {10, 10}, {20, 0}});
    EXPECT_FLOAT_EQ(loop->first->tangentOut[0], 0);
    EXPECT_FLOAT_EQ(open->first->tangentOut[0], 15);
    EXPECT_FLOAT_EQ(scalarAt(loop.get(), 5), 5);
    EXPECT_FLOAT_EQ(scalarAt(open.get(), 5), 6.875f);
    EXPECT_FLOAT_EQ(scalarAt(loop.get(), 25), 5);  // wrapped
}

TEST(TrackEvaluate, GoingBackInTimeMatchesAFreshSearch) {
    const std::vector<KeyCase> keys = {{0, 0}, {10, 5}, {20, -3}, {30, 8}, {40, 2}};
    auto track = makeTrack(TrackMode::None, keys);
    for (float t = 0; t <= 40; t += 2.5f) scalarAt(track.get(), t);
    EXPECT_EQ(track->cursor->frame, 30);
    for (float t : {12.0f, 3.0f, 0.0f, 35.0f, 20.0f, 10.0f}) {
        auto fresh = makeTrack(TrackMode::None, keys);
        EXPECT_EQ(scalarAt(track.get(), t), scalarAt(fresh.get(), t)) << t;
    }
}

TEST(TrackHide, KeysAtTenAndTwenty) {
    auto track = makeTrack(TrackMode::None, {{10, 1}, {20, 0}});
    const std::pair<float, int> cases[] = {{5, 0}, {10, 1}, {15, 1}, {20, 1}, {20.5f, 0}, {30, 0}};
    for (const auto& [time, hidden] : cases) {
        int out = -1;
        ASSERT_EQ(evaluateHide(track.get(), time, out), SceneError::Ok);
        EXPECT_EQ(out, hidden) << time;
    }
    int out = 7;
    EXPECT_EQ(evaluateHide(nullptr, 5, out), SceneError::NullTrack);
    EXPECT_EQ(out, 0);
    out = 7;
    EXPECT_EQ(evaluateHide(track.get(), -5, out), SceneError::BadFrame);
    EXPECT_EQ(out, 7);
}

TEST(TrackMorph, FromToAndBlend) {
    // Morph keys hold object ids; they are not wrapped even on a repeating track.
    auto track = makeTrack(TrackMode::Repeat, {{4, 3}, {14, 5}, {24, 9}});
    struct Case {
        float time;
        MorphState expected;
    };
    const Case cases[] = {{2, {3, 3, 1}}, {9, {3, 5, 0.5f}}, {19, {5, 9, 0.5f}}, {30, {5, 9, 1}}, {50, {5, 9, 1}}};
    for (const Case& c : cases) {
        MorphState out;
        ASSERT_EQ(evaluateMorph(track.get(), c.time, out), SceneError::Ok);
        EXPECT_EQ(out.from, c.expected.from) << c.time;
        EXPECT_EQ(out.to, c.expected.to) << c.time;
        EXPECT_FLOAT_EQ(out.blend, c.expected.blend) << c.time;
    }
}

// ---- Rotations ----------------------------------------------------------------------------

// The rotation track of a loaded object node with the given (frame, angle about file z)
// keys; file z is the engine's y.
struct RotationScene {
    MeshScene scene;
    Track* track = nullptr;

    // `middle` gives the spline parameters of the second key.
    explicit RotationScene(const std::vector<std::pair<int, float>>& keys, KeyParams3ds middle = {}) {
        Scene3ds description;
        description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
        Node3ds node = objectNode("Square");
        node.rotation.keys.clear();
        for (const auto& [frame, angle] : keys) node.rotation.keys.push_back({frame, angle, {0, 0, 1}, {}});
        if (node.rotation.keys.size() > 1) node.rotation.keys[1].params = middle;
        description.nodes.push_back(node);
        EXPECT_EQ(loadScene(scene, description), SceneError::Ok);
        track = scene.nodes.first->track(SlotObjectRotation);
    }
};

// The rotation angle about engine y of a quaternion that turns about y only.
float angleAboutY(Quat q) {
    EXPECT_NEAR(q.x, 0, 1e-5);
    EXPECT_NEAR(q.z, 0, 1e-5);
    return 2 * std::atan2(q.y, q.w);
}

// A turn of `angle` radians about engine y.
Quat turnAboutY(float angle) { return {std::cos(angle / 2), 0, std::sin(angle / 2), 0}; }

// Follows the rotation from frame 0 to 100 and adds up the angle it turns through.
float angleTravelled(Track* track) {
    Quat q;
    EXPECT_EQ(evaluateRotation(track, 0, q), SceneError::Ok);
    float previous = angleAboutY(q), total = 0;
    for (float t = 0.25f; t <= 100; t += 0.25f) {
        EXPECT_EQ(evaluateRotation(track, t, q), SceneError::Ok);
        EXPECT_NEAR(norm(q), 1, 1e-4);
        const float angle = angleAboutY(q);
        float step = angle - previous;
        while (step > 3.14159265f) step -= 6.2831853f;
        while (step < -3.14159265f) step += 6.2831853f;
        total += step;
        previous = angle;
    }
    return total;
}

TEST(TrackRotation, TurnTotalsBeyondAFullTurnSpin) {
    // 13.5 radians: turn totals 0 and 13, spins 2; the short way round is 13.5 - 4π and
    // the two spins add two whole turns to it, so the segment turns the whole 13.5.
    // -13.5: turn totals 0 and -13, spins -2, which take two whole turns off the short way
    // (-13.5 + 4π) and so arrive turning the other way round: -13.5 + 8π in all.
    const float twoPi = 6.2831853f;
    const std::pair<float, float> cases[] = {
        {13.5f, 13.5f}, {-13.5f, -13.5f + 4 * twoPi}, {1.0f, 1.0f}, {-2.0f, -2.0f}};
    for (const auto& [angle, travelled] : cases) {
        RotationScene rotation({{0, 0}, {100, angle}});
        ASSERT_NE(rotation.track, nullptr);
        EXPECT_NEAR(angleTravelled(rotation.track), travelled, 1e-3) << angle;
    }
}

TEST(TrackRotation, DefaultControlsFollowTheNeighbours) {
    // Cumulative angles 0.2, 0.8, 1.0 about one axis: the middle key's controls turn by
    // a1 + (2·a1 - a0 - a2) / 4 = 0.9.
    RotationScene rotation({{0, 0.2f}, {10, 0.6f}, {20, 0.2f}});
    const Key& middle = *rotation.track->first->next;
    EXPECT_NEAR(angleAboutY(middle.orientation), 0.8f, 1e-5);
    EXPECT_NEAR(angleAboutY(middle.startControl), 0.9f, 1e-5);
    EXPECT_NEAR(angleAboutY(middle.endControl), 0.9f, 1e-5);
    Quat q;
    ASSERT_EQ(evaluateRotation(rotation.track, 10, q), SceneError::Ok);
    EXPECT_NEAR(angleAboutY(q), 0.8f, 1e-5);
    ASSERT_EQ(evaluateRotation(rotation.track, 100, q), SceneError::Ok);
    EXPECT_NEAR(angleAboutY(q), 1.0f, 1e-5);
}

// A middle key's controls with its parameters, about engine y. With Lin and Lout the
// incoming and outgoing half-angles, the end control turns by a1 + adjOut·wOI·Lin +
// (adjOut·wOO - 1)·Lout and the start control by a1 + (1 - adjIn·wII)·Lin - adjIn·wIO·Lout.
TEST(TrackRotation, ControlsWeighTensionContinuityBiasAndSpins) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> keys;  // relative angles; cumulative a0, a1, a2
        KeyParams3ds middle;
        float endAngle, startAngle;
    };
    // a = 0.2, 0.8, 1.0: Lin 0.3, Lout 0.1.
    const std::vector<std::pair<int, float>> even = {{0, 0.2f}, {10, 0.6f}, {20, 0.2f}};
    const Case cases[] = {
        {"defaults", even, {}, 0.9f, 0.9f},
        {"tension 1: every weight 0", even, {1, 0, 0, 0, 0}, 0.7f, 1.1f},
        // wII 0.75, wIO 0.25, wOI 0.75, wOO 0.25.
        {"bias 0.5", even, {0, 0, 0.5f, 0, 0}, 0.95f, 0.85f},
        // Frames 0, 10, 30: adjIn 5/6 and adjOut 7/6; wII 0.25, wIO 0.75, wOI 0.75, wOO 0.25.
        {"continuity 0.5, uneven spacing", {{0, 0.2f}, {10, 0.6f}, {30, 0.2f}}, {0, 0.5f, 0, 0, 0},
         0.8f + 0.2625f - 0.0708333f, 0.8f + 0.2375f - 0.0625f},
        // Turn totals 0, 7, 7: past a full turn Lin is a quarter circle about the axis.
        {"a spin before the key", {{0, 0.2f}, {10, 7.5f}, {20, 0.2f}}, {}, 7.7f + 0.7853982f - 0.05f,
         7.7f + 0.7853982f - 0.05f},
    };
    for (const Case& c : cases) {
        RotationScene rotation(c.keys, c.middle);
        ASSERT_NE(rotation.track, nullptr) << c.what;
        const Key& middle = *rotation.track->first->next;
        const Quat end = turnAboutY(c.endAngle), start = turnAboutY(c.startAngle);
        EXPECT_NEAR(middle.endControl.w, end.w, 1e-5) << c.what;
        EXPECT_NEAR(middle.endControl.y, end.y, 1e-5) << c.what;
        EXPECT_NEAR(middle.startControl.w, start.w, 1e-5) << c.what;
        EXPECT_NEAR(middle.startControl.y, start.y, 1e-5) << c.what;
    }
}

TEST(TrackRotation, GoingBackInTimeMatchesAFreshSearch) {
    const std::vector<std::pair<int, float>> keys = {{0, 0.3f}, {10, 1.1f}, {20, -0.7f}, {30, 8.0f}};
    RotationScene moving(keys);
    for (float t = 0; t <= 30; t += 1.5f) {
        Quat ignored;
        evaluateRotation(moving.track, t, ignored);
    }
    for (float t : {4.0f, 17.0f, 29.0f, 0.5f}) {
        RotationScene fresh(keys);
        Quat a, b;
        ASSERT_EQ(evaluateRotation(moving.track, t, a), SceneError::Ok);
        ASSERT_EQ(evaluateRotation(fresh.track, t, b), SceneError::Ok);
        EXPECT_EQ(a.w, b.w) << t;
        EXPECT_EQ(a.y, b.y) << t;
    }
}

}  // namespace
