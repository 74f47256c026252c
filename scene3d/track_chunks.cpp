// Reading track chunks: the track header, the keys with their spline parameters and
// values, the rotation keys' accumulation, and the slot each track goes into.
#include "scene3d/track_chunks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "scene3d/mesh_scene.h"
#include "scene3d/track.h"

namespace {

enum class TrackType { Position, Scale, Colour, Rotation, Fov, Roll, Morph, Hide };

// The slot of a track type on a node kind, or -1 when that kind has none.
int slotFor(NodeKind kind, TrackType type) {
    switch (kind) {
        case NodeKind::CameraNode:
            if (type == TrackType::Position) return SlotPosition;
            if (type == TrackType::Fov) return SlotCameraFov;
            if (type == TrackType::Roll) return SlotCameraRoll;
            return -1;
        case NodeKind::CameraTargetNode:
        case NodeKind::LightTargetNode:
            return type == TrackType::Position ? SlotPosition : -1;
        case NodeKind::OmniNode:
        case NodeKind::SpotNode:
            if (type == TrackType::Position) return SlotPosition;
            if (type == TrackType::Colour) return SlotLightColour;
            if (type == TrackType::Roll && kind == NodeKind::SpotNode) return SlotSpotRoll;
            return -1;
        case NodeKind::ObjectNode:
            if (type == TrackType::Position) return SlotPosition;
            if (type == TrackType::Scale) return SlotObjectScale;
            if (type == TrackType::Rotation) return SlotObjectRotation;
            if (type == TrackType::Morph) return SlotObjectMorph;
            if (type == TrackType::Hide) return SlotObjectHide;
            return -1;
        case NodeKind::AmbientNode:
            return type == TrackType::Colour ? SlotAmbientColour : -1;
    }
    return -1;
}

// The current node: the latest node whose id is the pass's node id.
KeyNode* currentNode(const LoadContext& context) {
    const auto found = context.nodesById.find(context.nextId);
    return found == context.nodesById.end() || found->second.empty() ? nullptr : found->second.back();
}

SceneError readHeader(LoadContext& context, Track& track, std::uint16_t& count) {
    std::uint16_t flags;
    std::uint32_t keyCount;
    ChunkInput& in = context.in;
    if (!in.u16(flags) || in.remaining() < 8) return SceneError::ReadFailed;
    in.position += 8;
    if (!in.u32(keyCount)) return SceneError::ReadFailed;
    count = static_cast<std::uint16_t>(keyCount & 0xffff);
    if ((flags & 3) == 3)
        track.mode = TrackMode::Loop;
    else if (flags & 2)
        track.mode = TrackMode::Repeat;
    else
        track.mode = TrackMode::None;
    return SceneError::Ok;
}

// The key header: frame, flag word, then one float per set flag bit.
bool readKeyHeader(ChunkInput& in, Key& key) {
    std::uint32_t frame;
    std::uint16_t flags;
    if (!in.u32(frame) || !in.u16(flags)) return false;
    key.frame = static_cast<float>(frame & 0xffff);
    float* parameters[5] = {&key.tension, &key.continuity, &key.bias, &key.easeTo, &key.easeFrom};
    for (int bit = 0; bit < 16; ++bit) {
        if (!(flags & (1u << bit))) continue;
        float value;
        if (!in.f32(value)) return false;
        if (bit < 5) *parameters[bit] = value;
    }
    return true;
}

// Whole radians of an angle, truncated toward zero, kept where an int holds them.
long long wholeRadians(float angle) {
    if (!(std::fabs(angle) < 1e9f)) return 0;
    return static_cast<long long>(angle);
}

// Per-key state that runs across a track: the rotation keys' orientation and turn
// total, the hide keys' alternating state.
struct KeyRun {
    Quat orientation = identityQuat();
    long long turnTotal = 0;
    bool hidden = false;
};

SceneError readKeyValue(LoadContext& context, TrackType type, Key& key, KeyCurve& curve, KeyRun& run) {
    ChunkInput& in = context.in;
    switch (type) {
        case TrackType::Position:
        case TrackType::Scale: {
            Vec3 v;
            if (!in.exchangedVec3(v)) return SceneError::ReadFailed;
            key.value[0] = v.x;
            key.value[1] = v.y;
            key.value[2] = v.z;
            return SceneError::Ok;
        }
        case TrackType::Colour:
            for (int i = 0; i < 3; ++i) {
                if (!in.f32(key.value[i])) return SceneError::ReadFailed;
            }
            return SceneError::Ok;
        case TrackType::Fov:
        case TrackType::Roll:
            return in.f32(key.value[0]) ? SceneError::Ok : SceneError::ReadFailed;
        case TrackType::Rotation: {
            float angle, x, y, z;
            if (!in.f32(angle) || !in.f32(x) || !in.f32(y) || !in.f32(z)) return SceneError::ReadFailed;
            const Quat step = fromAngleAxis(angle, Vec3{x, z, y});
            const long long limit = std::numeric_limits<int>::max();
            // The turn total adds each key's angle truncated toward zero, T + trunc(a),
            // not trunc(T + a): two neighbours' totals then differ by exactly the later
            // key's whole radians, so the far-turn test of the rotation controls looks at
            // that key's own turn, whatever came before. The show's files give the same
            // totals either way; keys 7.5 then -6.5 give 7, 1 here (trunc(T + a): 7, 0).
            run.turnTotal += wholeRadians(angle);
            if (run.turnTotal > limit) run.turnTotal = limit;
            if (run.turnTotal < -limit) run.turnTotal = -limit;
            key.value[0] = static_cast<float>(static_cast<int>(run.turnTotal));
            key.value[1] = x;
            key.value[2] = z;
            key.value[3] = y;
            curve.turn = angle;
            run.orientation = mul(step, run.orientation);
            curve.orientation = run.orientation;
            return SceneError::Ok;
        }
        case TrackType::Morph: {
            SceneError result = readString(context);
            if (result != SceneError::Ok) return result;
            ObjectEntry* target = context.objectsByName.first(kAnyObjectKind, context.nameBuffer);
            if (!target) return SceneError::NameNotFound;
            key.value[0] = static_cast<float>(target->record->id);
            return SceneError::Ok;
        }
        case TrackType::Hide:
            run.hidden = !run.hidden;
            key.value[0] = run.hidden ? 1.0f : 0.0f;
            return SceneError::Ok;
    }
    return SceneError::Ok;
}

SceneError readKey(LoadContext& context, TrackType type, Key& key, KeyCurve& curve, KeyRun& run) {
    if (type == TrackType::Hide) {
        // u16 frame, u16 high frame word, u16 flags; no parameters.
        std::uint32_t frame;
        std::uint16_t flags;
        if (!context.in.u32(frame) || !context.in.u16(flags)) return SceneError::ReadFailed;
        key.frame = static_cast<float>(frame & 0xffff);
    } else if (!readKeyHeader(context.in, key)) {
        return SceneError::ReadFailed;
    }
    return readKeyValue(context, type, key, curve, run);
}

// The fewest bytes a key of a track type takes: the key header (u32 frame, u16 flags)
// and the value; a hide key is its three words alone, a morph key's name at least its NUL.
std::size_t leastKeyBytes(TrackType type) {
    switch (type) {
        case TrackType::Position:
        case TrackType::Scale:
        case TrackType::Colour: return 6 + 12;
        case TrackType::Rotation: return 6 + 16;
        case TrackType::Fov:
        case TrackType::Roll: return 6 + 4;
        case TrackType::Morph: return 6 + 1;
        case TrackType::Hide: return 6;
    }
    return 6;
}

SceneError readTrack(LoadContext& context, TrackType type) {
    auto track = std::make_unique<Track>();
    std::uint16_t count;
    SceneError result = readHeader(context, *track, count);
    if (result != SceneError::Ok) return result;
    // The keys the chunk can hold at the least size a key takes; the keys stop where the
    // chunk ends (a key begun inside it is read whole, reading on as fixed data does), so
    // the reading and the memory of a track are bounded by its chunk's size.
    const long kept = context.listCount(count, leastKeyBytes(type));
    if (kept < 0) return SceneError::ReadFailed;
    const bool curved = type != TrackType::Morph && type != TrackType::Hide;
    context.budget->spend(sizeof(Track) + static_cast<std::size_t>(kept) * (sizeof(Key) + (curved ? sizeof(KeyCurve) : 0)),
                          3);
    track->keys.reserve(static_cast<std::size_t>(kept));
    if (curved) track->curves.reserve(static_cast<std::size_t>(kept));
    KeyRun run;
    for (long i = 0; i < kept && context.in.position < context.chunkEnd; ++i) {
        Key key;
        KeyCurve curve;
        result = readKey(context, type, key, curve, run);
        if (result != SceneError::Ok) return result;
        track->keys.push_back(key);
        if (curved) track->curves.push_back(curve);
    }
    linkKeys(*track, curved);
    if (type == TrackType::Rotation)
        prepareRotationTrack(track.get());
    else if (type != TrackType::Morph && type != TrackType::Hide)
        prepareTrack(track.get());

    KeyNode* node = currentNode(context);
    if (!node) return SceneError::Ok;
    const int slot = slotFor(node->kind, type);
    if (slot >= 0) node->tracks[static_cast<std::size_t>(slot)] = std::move(track);
    return SceneError::Ok;
}

}  // namespace

SceneError positionTrack(LoadContext& context) { return readTrack(context, TrackType::Position); }
SceneError scaleTrack(LoadContext& context) { return readTrack(context, TrackType::Scale); }
SceneError colourTrack(LoadContext& context) { return readTrack(context, TrackType::Colour); }
SceneError rotationTrack(LoadContext& context) { return readTrack(context, TrackType::Rotation); }
SceneError fovTrack(LoadContext& context) { return readTrack(context, TrackType::Fov); }
SceneError rollTrack(LoadContext& context) { return readTrack(context, TrackType::Roll); }
SceneError morphTrack(LoadContext& context) { return readTrack(context, TrackType::Morph); }
SceneError hideTrack(LoadContext& context) { return readTrack(context, TrackType::Hide); }
