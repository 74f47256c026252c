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
    EXPECT_EQ(track->first->curve->tangentIn[0], 0);
    EXPECT_EQ(track->first->next->curve->tangentOut[0], 0);
}

TEST(TrackHermite, ThreeKeysOpenEnds) {
    auto track = makeTrack(TrackMode::None, {{0, 0}, {10, 10}, {20, 40}});
    const Key& k0 = *track->first;
    const Key& k1 = *k0.next;
    const Key& k2 = *k1.next;
    EXPECT_FLOAT_EQ(k1.curve->tangentIn[3], 20);  // (40 - 0) / 2, every component
    EXPECT_FLOAT_EQ(k1.curve->tangentOut[0], 20);
    EXPECT_FLOAT_EQ(k0.curve->tangentOut[0], 5);   // c = 0.5: 1.5 · (10 - 20) + 0.5 · 40
    EXPECT_FLOAT_EQ(k2.curve->tangentIn[0], 35);   // c = 0.5: 1.5 · (30 - 20) + 0.5 · 40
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
        EXPECT_NEAR(track->first->next->curve->tangentIn[0], c.tangentIn, 1e-4) << c.what;
        EXPECT_NEAR(track->first->next->curve->tangentOut[0], c.tangentOut, 1e-4) << c.what;
    }
}

TEST(TrackHermite, ALoopingTrackJoinsItsEnds) {
    // Values 0, 10, 0: looping, the first key's neighbours are the middle key on both
    // sides, so its tangents cancel; open, its out-tangent is 1.5 · 10.
    auto loop = makeTrack(TrackMode::Loop, {{0, 0}, {10, 10}, {20, 0}});
    auto open = makeTrack(TrackMode::None, {{0, 0}, {10, 10}, {20, 0}});
    EXPECT_FLOAT_EQ(loop->first->curve->tangentOut[0], 0);
    EXPECT_FLOAT_EQ(open->first->curve->tangentOut[0], 15);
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

// Keys that share a frame or come out of frame order give finite values everywhere (0/0
// in the segment parameter and the tangents gave NaN); at a shared frame the later key
// wins, and a segment of no length is not eased.
struct OddFramesCase {
    const char* what;
    TrackMode mode;
    std::vector<KeyCase> keys;
    std::vector<std::pair<float, float>> expected;  // (time, value) where a value is known
};

TEST(TrackEvaluate, SharedAndOutOfOrderFramesStayFinite) {
    const OddFramesCase cases[] = {
        {"keys at 0, 0, 10", TrackMode::None, {{0, 1}, {0, 2}, {10, 3}}, {{0, 2}, {10, 3}, {20, 3}}},
        {"keys at 0, 0, 10, looping", TrackMode::Loop, {{0, 1}, {0, 2}, {10, 3}}, {{0, 2}, {20, 2}, {30, 2}}},
        {"keys at 0, 0, 10, repeating", TrackMode::Repeat, {{0, 1}, {0, 2}, {10, 3}}, {{0, 2}, {10, 2}}},
        {"keys at 0, 10, 10, 20", TrackMode::None, {{0, 1}, {10, 2}, {10, 3}, {20, 4}}, {{10, 3}, {20, 4}}},
        {"three keys on one frame", TrackMode::None, {{5, 1}, {5, 2}, {5, 3}}, {{5, 3}, {9, 3}, {2, 1}}},
        {"two keys on frame 0, repeating", TrackMode::Repeat, {{0, 1}, {0, 2}}, {{0, 2}, {7, 2}}},
        {"keys at 0, 0 with eases", TrackMode::None, {{0, 1, 0, 0, 0, 0.5f, 0}, {0, 2, 0, 0, 0, 0, 0.5f}}, {{0, 2}}},
        {"out of order, ease-to only", TrackMode::None,
         {{0, 1}, {20, 2, 0, 0, 0, 0.6f, 0}, {10, 3, 0, 0, 0, 0.8f, 0}, {30, 4}}, {{0, 1}, {30, 4}}},
        {"out of order, looping", TrackMode::Loop, {{10, 1}, {0, 2}, {5, 3}, {5, 4}}, {}},
        {"out of order with tension, continuity, bias", TrackMode::None,
         {{0, 1, 0.5f, -0.5f, 0.3f}, {30, 2, 0, 1, 0}, {10, 3, -0.2f, 0.4f, 1}, {10, 4}}, {{0, 1}}},
    };
    for (const OddFramesCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto track = makeTrack(c.mode, c.keys);
        for (const Key& key : track->keys) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(std::isfinite(key.curve->tangentIn[i]));
                EXPECT_TRUE(std::isfinite(key.curve->tangentOut[i]));
            }
        }
        for (float t = 0; t <= 40; t += 0.5f) EXPECT_TRUE(std::isfinite(scalarAt(track.get(), t))) << t;
        // Again from a fresh cursor, for the values known.
        auto fresh = makeTrack(c.mode, c.keys);
        for (const auto& [time, value] : c.expected) EXPECT_FLOAT_EQ(scalarAt(fresh.get(), time), value) << time;
    }
    // The ease curve itself, with nothing to ease from.
    EXPECT_TRUE(std::isfinite(ease(-0.5f, 0, 0.7f)));
    EXPECT_FLOAT_EQ(ease(0, 0, 0.7f), 0);
}

// The same files loaded: position keys at frames 0, 0 and 10 put the mesh at the second
// key after loading and at every frame a looping track meets its shared frame; rotation
// keys on one frame give a unit orientation.
TEST(TrackEvaluate, SharedFramesInALoadedScene) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    Node3ds node = objectNode("Square");
    node.position.mode = TrackMode3ds::Loop;
    node.position.keys = {{0, {1, 1, 1}, {}}, {0, {2, 2, 2}, {}}, {10, {3, 3, 3}, {}}};
    node.rotation.keys = {{0, 0, {0, 0, 1}, {}}, {0, 1, {0, 0, 1}, {}}, {10, 7, {0, 0, 1}, {}}};
    description.nodes.push_back(node);
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const Mesh& mesh = *scene.nodes.first->mesh();
    EXPECT_FLOAT_EQ(mesh.position.x, 2);
    for (float frame : {0.0f, 5.0f, 10.0f, 20.0f, 25.0f}) {
        scene.frame = frame;
        ASSERT_EQ(scene.update(), SceneError::Ok);
        EXPECT_TRUE(std::isfinite(mesh.position.x) && std::isfinite(mesh.position.y) && std::isfinite(mesh.position.z))
            << frame;
        EXPECT_NEAR(norm(mesh.rotation), 1, 1e-4) << frame;
    }
    scene.frame = 20;
    scene.update();
    EXPECT_FLOAT_EQ(mesh.position.x, 2);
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

// A key's whole turns go the way its sign says, the spins added in that direction, for
// any angle. Keys 0 and `angle` at frames 0 and 100 about file z (engine
// y): at 0, ¼, ½, ¾ and 1 of the segment the orientation is the turn by that share of
// the angle, and the angle travelled is the key's own. (Spins added along the short arc
// turned 6.78 by -5.79, 3π by -3π and -13.5 by +11.6, and gave 2π no arc: its halfway was
// about (0, 0, 0, 6e-8), which the renderer normalized into a flip.)
TEST(TrackRotation, WholeTurnsGoTheWayTheKeySays) {
    const float pi = 3.14159265f;
    for (float magnitude : {0.5f, pi, 2 * pi, 6.78f, 3 * pi, 4.0f, 13.5f}) {
        for (float angle : {magnitude, -magnitude}) {
            SCOPED_TRACE(angle);
            RotationScene rotation({{0, 0}, {100, angle}});
            ASSERT_NE(rotation.track, nullptr);
            for (float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                Quat q;
                ASSERT_EQ(evaluateRotation(rotation.track, 100 * share, q), SceneError::Ok);
                const Quat expected = turnAboutY(angle * share);
                EXPECT_NEAR(q.w, expected.w, 1e-4) << share;
                EXPECT_NEAR(q.x, expected.x, 1e-4) << share;
                EXPECT_NEAR(q.y, expected.y, 1e-4) << share;
                EXPECT_NEAR(q.z, expected.z, 1e-4) << share;
                EXPECT_NEAR(norm(q), 1, 1e-4) << share;
            }
            EXPECT_NEAR(angleTravelled(rotation.track), angle, 2e-3);
        }
    }
}

// Three keys whose middle one turns more than once: each segment turns by its own key.
TEST(TrackRotation, EachSegmentTurnsByItsOwnKey) {
    RotationScene rotation({{0, 0}, {50, 6.78f}, {100, -3 * 3.14159265f}});
    ASSERT_NE(rotation.track, nullptr);
    EXPECT_NEAR(angleTravelled(rotation.track), 6.78f - 3 * 3.14159265f, 0.05);
}

TEST(TrackRotation, DefaultControlsFollowTheNeighbours) {
    // Cumulative angles 0.2, 0.8, 1.0 about one axis: the middle key's controls turn by
    // a1 + (2·a1 - a0 - a2) / 4 = 0.9.
    RotationScene rotation({{0, 0.2f}, {10, 0.6f}, {20, 0.2f}});
    const Key& middle = *rotation.track->first->next;
    EXPECT_NEAR(angleAboutY(middle.curve->orientation), 0.8f, 1e-5);
    EXPECT_NEAR(angleAboutY(middle.curve->startControl), 0.9f, 1e-5);
    EXPECT_NEAR(angleAboutY(middle.curve->endControl), 0.9f, 1e-5);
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
        EXPECT_NEAR(middle.curve->endControl.w, end.w, 1e-5) << c.what;
        EXPECT_NEAR(middle.curve->endControl.y, end.y, 1e-5) << c.what;
        EXPECT_NEAR(middle.curve->startControl.w, start.w, 1e-5) << c.what;
        EXPECT_NEAR(middle.curve->startControl.y, start.y, 1e-5) << c.what;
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
