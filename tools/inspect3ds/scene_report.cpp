// Builds the JSON report of a loaded scene.
#include "tools/inspect3ds/scene_report.h"

#include <algorithm>
#include <vector>

#include "tools/inspect3ds/json_writer.h"

namespace {

std::vector<double> triple(Vec3 v) { return {v.x, v.y, v.z}; }
// Reads c[0] to c[2], so the array must hold at least three floats.
std::vector<double> colour(const float* c) { return {c[0], c[1], c[2]}; }

const char* kindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Camera: return "camera";
        case ObjectKind::Light: return "light";
        case ObjectKind::Mesh: return "mesh";
        case ObjectKind::Material: return "material";
        case ObjectKind::Ambient: return "ambient";
    }
    // A value outside the listed enumerators falls through the switch to "unknown".
    return "unknown";
}

const char* nodeKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::CameraNode: return "camera";
        case NodeKind::CameraTargetNode: return "cameraTarget";
        case NodeKind::OmniNode: return "omni";
        case NodeKind::SpotNode: return "spot";
        case NodeKind::LightTargetNode: return "lightTarget";
        case NodeKind::ObjectNode: return "object";
        case NodeKind::AmbientNode: return "ambient";
    }
    return "unknown";
}

const char* modeName(TrackMode mode) {
    switch (mode) {
        case TrackMode::None: return "none";
        case TrackMode::Repeat: return "repeat";
        case TrackMode::Loop: return "loop";
    }
    return "unknown";
}

// The names of a node kind's track slots, in slot order.
std::vector<const char*> slotNames(NodeKind kind) {
    // Name i labels node->track(i). Position is slot 0 for every kind except ambient, whose slot 0
    // is colour.
    switch (kind) {
        case NodeKind::CameraNode: return {"position", "fov", "roll"};
        case NodeKind::CameraTargetNode:
        case NodeKind::LightTargetNode: return {"position"};
        case NodeKind::OmniNode: return {"position", "colour"};
        case NodeKind::SpotNode: return {"position", "colour", "roll"};
        case NodeKind::ObjectNode: return {"position", "scale", "rotation", "morph", "hide"};
        case NodeKind::AmbientNode: return {"colour"};
    }
    // A kind not listed gets no names, so its node reports an empty tracks object.
    return {};
}

// An empty map name is reported as null rather than as "".
void mapName(JsonWriter& json, const char* key, const MapInfo& map) {
    if (map.name.empty())
        json.null(key);
    else
        json.string(key, map.name);
}

void reportMesh(JsonWriter& json, const Mesh& mesh) {
    json.integer("vertices", mesh.vertexCount);
    json.integer("faces", mesh.faceCount);
    json.integer("flags", mesh.flags);
    json.beginObject("box");
    // A mesh without a box reports a default MeshBox, so "box" is always present.
    const MeshBox noBox;
    const MeshBox& box = mesh.box ? *mesh.box : noBox;
    json.numbers("min", triple(box.boxMin));
    json.numbers("max", triple(box.boxMax));
    json.endObject();
    // The distinct face materials are kept in first-use order. For example, faces using A, B, A,
    // null give [A, B, null]. The list is searched once per face.
    std::vector<const Material*> used;
    for (const Face& face : mesh.faces) {
        if (std::find(used.begin(), used.end(), face.material) == used.end()) used.push_back(face.material);
    }
    json.beginArray("materials");
    for (const Material* material : used) {
        if (material)
            json.string(nullptr, material->name);
        else
            json.null(nullptr);
    }
    json.endArray();
}

void reportObjects(JsonWriter& json, const MeshScene& scene) {
    json.beginArray("objects");
    // Objects form a singly linked list from objects.first through next.
    for (const ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
        json.beginObject();
        json.string("kind", kindName(entry->kind));
        json.string("name", entry->record->name);
        json.integer("id", entry->record->id);
        // One entry can yield a mesh, a material and a light. Each one present adds its fields to
        // the same JSON object.
        if (const Mesh* mesh = entry->mesh()) reportMesh(json, *mesh);
        if (const Material* material = entry->material()) {
            json.number("transparency", material->transparency);
            mapName(json, "textureMap", material->textureMap);
            mapName(json, "reflectionMap", material->reflectionMap);
            mapName(json, "bumpMap", material->bumpMap);
        }
        // Any type other than SpotLight prints as "omni".
        if (const Light* light = entry->light()) json.string("type", light->type == SpotLight ? "spot" : "omni");
        json.endObject();
    }
    json.endArray();
}

void reportNodes(JsonWriter& json, const MeshScene& scene) {
    json.beginArray("nodes");
    for (const KeyNode* node = scene.nodes.first; node; node = node->next) {
        json.beginObject();
        json.string("kind", nodeKindName(node->kind));
        json.integer("id", node->id);
        json.string("object", node->record->name);
        // The parent is identified by its id. A root node gets null.
        if (node->parent)
            json.integer("parent", node->parent->id);
        else
            json.null("parent");
        json.beginObject("tracks");
        const std::vector<const char*> names = slotNames(node->kind);
        for (std::size_t slot = 0; slot < names.size(); ++slot) {
            // Empty slots are skipped, so "tracks" lists only the tracks the node has.
            const Track* track = node->track(static_cast<int>(slot));
            if (!track) continue;
            json.beginObject(names[slot]);
            json.integer("keys", track->keyCount);
            json.string("mode", modeName(track->mode));
            json.endObject();
        }
        json.endObject();
        json.endObject();
    }
    json.endArray();
}

// The object list is walked three times, so that cameras, lights and meshes each fill their own
// array in list order. The values are whatever the caller's update left in them.
void reportState(JsonWriter& json, const MeshScene& scene) {
    json.beginArray("cameras");
    for (const ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
        const Camera* camera = entry->camera();
        if (!camera) continue;
        json.beginObject();
        json.string("name", camera->name);
        json.numbers("position", triple(camera->position));
        json.numbers("target", triple(camera->target));
        json.number("fov", camera->fov);
        json.number("roll", camera->roll);
        json.endObject();
    }
    json.endArray();
    json.beginArray("lights");
    for (const ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
        const Light* light = entry->light();
        if (!light) continue;
        json.beginObject();
        json.string("name", light->name);
        json.numbers("position", triple(light->position));
        json.numbers("target", triple(light->target));
        json.numbers("colour", colour(light->colour));
        json.endObject();
    }
    json.endArray();
    json.beginArray("meshes");
    for (const ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
        const Mesh* mesh = entry->mesh();
        if (!mesh) continue;
        json.beginObject();
        json.string("name", mesh->name);
        json.numbers("position", triple(mesh->position));
        json.numbers("scale", triple(mesh->scale));
        const Quat& q = mesh->rotation;
        // Rotation is written w first, then x, y, z.
        json.numbers("rotation", {q.w, q.x, q.y, q.z});
        json.endObject();
    }
    json.endArray();
}

}  // namespace

std::string sceneErrorName(SceneError error) {
    switch (error) {
        case SceneError::Ok: return "Ok";
        case SceneError::NoMemory: return "NoMemory";
        case SceneError::OpenFailed: return "OpenFailed";
        case SceneError::ReadFailed: return "ReadFailed";
        case SceneError::OldVersion: return "OldVersion";
        case SceneError::BadFileType: return "BadFileType";
        case SceneError::BadFrame: return "BadFrame";
        case SceneError::NotLoaded: return "NotLoaded";
        case SceneError::NullTrack: return "NullTrack";
        case SceneError::SingleKey: return "SingleKey";
        case SceneError::SingularMatrix: return "SingularMatrix";
        case SceneError::NoCamera: return "NoCamera";
        case SceneError::NameNotFound: return "NameNotFound";
    }
    // A value without a name shows its integer, for example 20 gives "SceneError(20)".
    return "SceneError(" + std::to_string(static_cast<int>(error)) + ")";
}

// Keys come in a fixed order: result, range, objects, nodes, frame, cameras, lights, meshes. The
// frame printed is the argument, not read from the scene.
std::string sceneReport(const MeshScene& scene, SceneError loadResult, float frame) {
    JsonWriter json;
    json.beginObject();
    json.string("result", sceneErrorName(loadResult));
    json.beginObject("range");
    // Number turns a non-finite start or end into null.
    json.number("start", scene.frameStart);
    json.number("end", scene.frameEnd);
    json.endObject();
    reportObjects(json, scene);
    reportNodes(json, scene);
    json.number("frame", frame);
    reportState(json, scene);
    json.endObject();
    // The text ends with the newline written when the outermost object closed.
    return json.text();
}
