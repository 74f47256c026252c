// Track preparation and evaluation.
#include "scene3d/track.h"

#include <cmath>

namespace {

constexpr float kFullTurn = 6.28318430718f;   // turn totals further apart spin
constexpr float kPi = 3.14159265359f;

// ---- Tension, continuity, bias ----

// The weights of a key's incoming and outgoing differences, and how the spacing of its
// neighbours scales them.
struct TcbWeights {
    float adjIn = 1, adjOut = 1;
    float inFromIn, inFromOut, outFromIn, outFromOut;
};

TcbWeights tcbWeights(const Key& k) {
    const float t = k.tension, c = k.continuity, b = k.bias;
    TcbWeights w;
    w.inFromIn = (1 - t) * (1 - c) * (1 + b) / 2;
    w.inFromOut = (1 - t) * (1 + c) * (1 - b) / 2;
    w.outFromIn = (1 - t) * (1 + c) * (1 + b) / 2;
    w.outFromOut = (1 - t) * (1 - c) * (1 - b) / 2;
    return w;
}

void spacing(const Key& k, float previousFrame, float nextFrame, TcbWeights& w) {
    const float half = (nextFrame - previousFrame) / 2;
    // Neighbours on one frame have no spacing to weigh: they count as evenly spaced
    // (adjIn = adjOut = 1), where the quotients below would be 0/0.
    if (half == 0) return;
    const float nIn = (k.frame - previousFrame) / half;
    const float nOut = (nextFrame - k.frame) / half;
    const float c = std::fabs(k.continuity);
    w.adjIn = c + nIn - c * nIn;
    w.adjOut = c + nOut - c * nOut;
}

// Both tangents of k from its neighbours' values and frames.
void tcbTangents(Key& k, const float* previousValue, float previousFrame, const float* nextValue,
                 float nextFrame) {
    TcbWeights w = tcbWeights(k);
    spacing(k, previousFrame, nextFrame, w);
    for (int i = 0; i < 4; ++i) {
        const float dIn = k.value[i] - previousValue[i];
        const float dOut = nextValue[i] - k.value[i];
        k.curve->tangentIn[i] = w.adjIn * (w.inFromIn * dIn + w.inFromOut * dOut);
        k.curve->tangentOut[i] = w.adjOut * (w.outFromIn * dIn + w.outFromOut * dOut);
    }
}

// c of an end key's tangent: 0.75 - near / (2 far); keys that share the end's frame
// count as evenly spaced (c = 0.5) instead of dividing by zero.
float endWeight(float nearSpan, float farSpan) {
    if (farSpan == 0) return 0.5f;
    return 0.75f - nearSpan / (2 * farSpan);
}

// The open ends of a track of three or more keys.
void endTangents(Key& k0, Key& km) {
    const Key& k1 = *k0.next;
    const Key& k2 = *k1.next;
    const float c0 = endWeight(k1.frame - k0.frame, k2.frame - k0.frame);
    for (int i = 0; i < 4; ++i) {
        const float d1 = k1.value[i] - k0.value[i];
        const float d2 = k2.value[i] - k0.value[i];
        k0.curve->tangentOut[i] = (1 - k0.tension) * (1.5f * (d1 - d2 / 2) + c0 * d2);
    }
    const Key& km1 = *km.previous;
    const Key& km2 = *km1.previous;
    const float cm = endWeight(km.frame - km1.frame, km.frame - km2.frame);
    for (int i = 0; i < 4; ++i) {
        const float d1 = km.value[i] - km1.value[i];
        const float d2 = km.value[i] - km2.value[i];
        km.curve->tangentIn[i] = (1 - km.tension) * (1.5f * (d1 - d2 / 2) + cm * d2);
    }
}

// A looping track treats its last key as the first one again.
void loopTangents(Key& first, Key& last, float lastFrame) {
    const Key& beforeLast = *last.previous;
    const Key& second = *first.next;
    tcbTangents(first, beforeLast.value, beforeLast.frame - lastFrame, second.value, second.frame);
    tcbTangents(last, beforeLast.value, beforeLast.frame, second.value, second.frame + lastFrame);
}

Key& lastKey(Track& track) {
    Key* k = track.first;
    while (k->next) k = k->next;
    return *k;
}

// ---- Rotation controls ----

Quat axisLog(const Key& k) { return log(Quat{0, k.value[1], k.value[2], k.value[3]}); }

// A neighbour's orientation, replaced by its unit conjugate when it lies on the far
// side of q.
Quat nearer(Quat neighbour, Quat q) { return dot(neighbour, q) < 0 ? unitConjugate(neighbour) : neighbour; }

void controls(const Key* p, Key& k, const Key* n) {
    const Quat q = k.curve->orientation;
    Quat lin, lout;
    if (p) {
        lin = std::fabs(k.value[0] - p->value[0]) > kFullTurn ? axisLog(k)
                                                               : logBetween(nearer(p->curve->orientation, q), q);
    }
    if (n) {
        lout = std::fabs(n->value[0] - k.value[0]) > kFullTurn ? axisLog(*n)
                                                                : logBetween(q, nearer(n->curve->orientation, q));
    }
    if (!p) lin = lout;
    if (!n) lout = lin;
    TcbWeights w = tcbWeights(k);
    if (p && n) spacing(k, p->frame, n->frame, w);
    const Quat g = scale(add(scale(lin, w.adjOut * w.outFromIn), scale(lout, w.adjOut * w.outFromOut - 1)), 0.5f);
    const Quat h = scale(add(scale(lin, 1 - w.adjIn * w.inFromIn), scale(lout, -(w.adjIn * w.inFromOut))), 0.5f);
    k.curve->endControl = mul(q, exp(g));
    k.curve->startControl = mul(q, exp(h));
}

// ---- Evaluation ----

// From q0 to q1 turning by `angle` radians about `axis` (the key's own turn; q1 is q0
// turned so, up to the controls' small offsets), at s in 0..1.
Quat turnSegment(Quat q0, Quat q1, Vec3 axis, float angle, float s) {
    const float c = dot(q0, q1);
    const Quat step = mul(q1, inverse(q0));
    // Which way round the axis the short arc from q0 to q1 goes, and the asked arc of
    // the quaternion sphere (half the angle) measured in that direction.
    const float side = step.x * axis.x + step.y * axis.y + step.z * axis.z < 0 ? -1.0f : 1.0f;
    const float asked = side * angle / 2;
    const float shortArc = std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
    const float halfCircles = std::nearbyint((asked - shortArc) / kPi);
    const int spins = std::fabs(halfCircles) < 1e6f ? static_cast<int>(halfCircles) : 0;
    // q1 on q0 or opposite it: no great circle through the two, so the turn is made about
    // the axis itself (exact at 2π, where halfway is the half turn). The same orientation
    // with no whole turn asked stays the straight blend of slerpSpin.
    const bool degenerate = 1 - std::fabs(c) < 1e-6f;
    const Vec3 unitAxis = normalize(axis);
    const bool hasAxis = unitAxis.x != 0 || unitAxis.y != 0 || unitAxis.z != 0;
    if (degenerate && (spins != 0 || c < 0) && hasAxis) return mul(fromAngleAxis(angle * s, unitAxis), q0);
    return slerpSpin(q0, q1, spins, s);
}

float hermite(float s, float p0, float t0, float p1, float t1) {
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * t0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * t1;
}

// Where a time falls on a track: before its first key, in the segment from `key` to
// its next key at `s`, or on `key` alone (the last key, or a single one).
struct Position {
    Key* key = nullptr;
    bool before = false;
    bool inSegment = false;
    float s = 0;
};

SceneError locate(Track* track, float time, bool wrap, Position& at) {
    if (time < 0) return SceneError::BadFrame;
    if (!track || !track->first) return SceneError::NullTrack;
    // A track whose last key is on frame 0 has no length to wrap by (fmod would give NaN):
    // its time stays, which lands past its keys as on them.
    if (wrap && track->mode != TrackMode::None && track->lastFrame > 0) time = std::fmod(time, track->lastFrame);
    if (time < track->first->frame) {
        at.key = track->first;
        at.before = true;
        return SceneError::Ok;
    }
    Key* k = track->cursor && time >= track->cursor->frame ? track->cursor : track->first;
    while (k->next && time > k->next->frame) k = k->next;
    // Keys on one frame: the segment between them has no length (its parameter would be
    // 0/0), so the later key wins: the time takes the last key on that frame, as it
    // would after any segment ending there, without an ease.
    const Key* n = k->next;
    if (n && n->frame == time && (k->frame == time || (n->next && n->next->frame == time))) {
        k = k->next;
        while (k->next && k->next->frame == time) k = k->next;
        track->cursor = k;
        at.key = k;
        return SceneError::Ok;
    }
    track->cursor = k;
    at.key = k;
    if (k->next && time >= k->frame) {
        at.inSegment = true;
        at.s = ease((time - k->frame) / (k->next->frame - k->frame), k->easeFrom, k->next->easeTo);
    }
    return SceneError::Ok;
}

// One component of a scalar or vector track where `at` fell.
float componentAt(const Position& at, int i) {
    const Key& k = *at.key;
    if (!at.inSegment) return k.value[i];
    return hermite(at.s, k.value[i], k.curve->tangentOut[i], k.next->value[i], k.next->curve->tangentIn[i]);
}

}  // namespace

float ease(float s, float easeFrom, float easeTo) {
    float a = easeFrom, b = easeTo;
    const float sum = a + b;
    if (sum == 0) return s;
    if (sum > 1) {
        a /= sum;
        b /= sum;
    }
    const float k = 1 / (2 - a - b);
    // Without an ease-from the curve starts straight (a parameter below 0, which no
    // segment gives, would otherwise divide by a = 0).
    if (s < a && a > 0) return k / a * s * s;
    if (s < 1 - b) return k * (2 * s - a);
    // Without an ease-to the curve ends at 1; the formula would divide 0 by 0 there.
    if (b == 0) return 1;
    return 1 - k / b * (1 - s) * (1 - s);
}

SceneError prepareTrack(Track* track) {
    if (!track || !track->first) return SceneError::NullTrack;
    Key& k0 = *track->first;
    if (!k0.next) return SceneError::SingleKey;
    Key& k1 = *k0.next;
    if (!k1.next) {
        for (int i = 0; i < 4; ++i) {
            const float d = k1.value[i] - k0.value[i];
            k0.curve->tangentIn[i] = 0;
            k0.curve->tangentOut[i] = (1 - k0.tension) * d;
            k1.curve->tangentIn[i] = (1 - k1.tension) * d;
            k1.curve->tangentOut[i] = 0;
        }
        return SceneError::Ok;
    }
    for (Key* k = k0.next; k->next; k = k->next) {
        tcbTangents(*k, k->previous->value, k->previous->frame, k->next->value, k->next->frame);
    }
    if (track->mode == TrackMode::Loop)
        loopTangents(k0, lastKey(*track), track->lastFrame);
    else
        endTangents(k0, lastKey(*track));
    return SceneError::Ok;
}

SceneError prepareRotationTrack(Track* track) {
    if (!track || !track->first) return SceneError::NullTrack;
    if (!track->first->next) return SceneError::SingleKey;
    for (Key* k = track->first->next; k->next; k = k->next) controls(k->previous, *k, k->next);
    controls(nullptr, *track->first, track->first->next);
    Key& last = lastKey(*track);
    controls(last.previous, last, nullptr);
    return SceneError::Ok;
}

SceneError evaluateScalar(Track* track, float time, float& out) {
    Position at;
    SceneError result = locate(track, time, true, at);
    if (result != SceneError::Ok) return result;
    out = componentAt(at, 0);
    return SceneError::Ok;
}

SceneError evaluateVector(Track* track, float time, Vec3& out, bool wrap) {
    Position at;
    SceneError result = locate(track, time, wrap, at);
    if (result != SceneError::Ok) return result;
    out = {componentAt(at, 0), componentAt(at, 1), componentAt(at, 2)};
    return SceneError::Ok;
}

SceneError evaluateRotation(Track* track, float time, Quat& out) {
    Position at;
    SceneError result = locate(track, time, true, at);
    if (result != SceneError::Ok) return result;
    const Key& k = *at.key;
    if (!at.inSegment) {
        out = k.curve->orientation;
        return SceneError::Ok;
    }
    const Key& n = *k.next;
    // The segment turns by the key's own angle, the way its sign says: the spins are the
    // half circles of the quaternion sphere (whole turns) that bring the short arc to
    // that angle. Spins counted from the turn totals and added along the short arc would
    // turn keys of more than a turn the wrong way round (6.78 rad by -5.79, 3π by -3π,
    // -13.5 by +11.6) and give 2π no arc at all.
    const Vec3 axis{n.value[1], n.value[2], n.value[3]};
    const Quat a = turnSegment(k.curve->orientation, n.curve->orientation, axis, n.curve->turn, at.s);
    const Quat b = turnSegment(k.curve->startControl, n.curve->endControl, axis, n.curve->turn, at.s);
    out = slerpSpin(a, b, 0, 2 * at.s * (1 - at.s));
    return SceneError::Ok;
}

SceneError evaluateHide(Track* track, float time, int& out) {
    Position at;
    SceneError result = locate(track, time, true, at);
    if (result == SceneError::NullTrack) out = 0;
    if (result != SceneError::Ok) return result;
    out = at.before ? 0 : static_cast<int>(at.key->value[0]);
    return SceneError::Ok;
}

SceneError evaluateMorph(Track* track, float time, MorphState& out) {
    Position at;
    SceneError result = locate(track, time, false, at);
    if (result != SceneError::Ok) return result;
    const Key& k = *at.key;
    const int id = static_cast<int>(k.value[0]);
    if (at.inSegment) {
        out = {id, static_cast<int>(k.next->value[0]), at.s};
    } else {
        out = {k.previous ? static_cast<int>(k.previous->value[0]) : id, id, 1.0f};
    }
    return SceneError::Ok;
}
