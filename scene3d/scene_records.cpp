// Lists of objects and nodes, key linking and the node kinds' track slots.
#include "scene3d/scene_records.h"

// Curves are resized before any key points into them, because resizing can move a vector's
// elements; for the same reason every key, curve, first and cursor pointer set here holds only
// while neither vector changes size.
void linkKeys(Track& track, bool withCurves) {
    if (withCurves)
        track.curves.resize(track.keys.size());
    else
        track.curves.clear();
    Key* previous = nullptr;
    for (std::size_t i = 0; i < track.keys.size(); ++i) {
        Key& key = track.keys[i];
        key.curve = withCurves ? &track.curves[i] : nullptr;
        key.previous = previous;
        key.next = nullptr;
        if (previous) previous->next = &key;
        previous = &key;
    }
    track.keyCount = static_cast<int>(track.keys.size());
    track.first = track.keys.empty() ? nullptr : &track.keys.front();
    // The cursor starts on the last stored key and lastFrame takes that key's frame, in storage
    // order; an empty track ends with first and cursor null, keyCount 0 and lastFrame 0.
    track.cursor = previous;
    track.lastFrame = previous ? previous->frame : 0;
}

// Object nodes fill slots 0 to 4 (position, scale, rotation, morph, hide) and camera nodes 0 to 2;
// a value outside the listed kinds gets no slots.
int trackSlotCount(NodeKind kind) {
    switch (kind) {
        case NodeKind::CameraNode: return 3;
        case NodeKind::CameraTargetNode: return 1;
        case NodeKind::OmniNode: return 2;
        case NodeKind::SpotNode: return 5;
        case NodeKind::LightTargetNode: return 1;
        case NodeKind::ObjectNode: return 5;
        case NodeKind::AmbientNode: return 1;
    }
    return 0;
}

Mesh* KeyNode::mesh() const {
    return kind == NodeKind::ObjectNode ? static_cast<Mesh*>(record) : nullptr;
}

Camera* KeyNode::camera() const {
    // Camera and camera-target nodes both point at a Camera record; any other kind gives null
    // rather than a wrong cast.
    bool isCamera = kind == NodeKind::CameraNode || kind == NodeKind::CameraTargetNode;
    return isCamera ? static_cast<Camera*>(record) : nullptr;
}

Light* KeyNode::light() const {
    bool isLight = kind == NodeKind::OmniNode || kind == NodeKind::SpotNode ||
                   kind == NodeKind::LightTargetNode;
    return isLight ? static_cast<Light*>(record) : nullptr;
}

AmbientLight* KeyNode::ambient() const {
    return kind == NodeKind::AmbientNode ? static_cast<AmbientLight*>(record) : nullptr;
}

ObjectEntry* appendObject(ObjectList& list, ObjectKind kind, std::unique_ptr<SceneObject> record) {
    auto* entry = new ObjectEntry;
    entry->kind = kind;
    entry->record = std::move(record);
    entry->previous = list.last;
    if (list.last)
        list.last->next = entry;
    else
        list.first = entry;
    list.last = entry;
    return entry;
}

void appendNode(NodeList& list, KeyNode* node) {
    node->previous = list.last;
    node->next = nullptr;
    if (list.last)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
}

void freeObjects(ObjectList& list) {
    for (ObjectEntry* entry = list.first; entry;) {
        ObjectEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    // The next entry is saved before each delete; resetting first and last afterwards leaves an
    // empty list instead of pointers to deleted entries.
    list = {};
}

void freeNodes(NodeList& list) {
    for (KeyNode* node = list.first; node;) {
        KeyNode* next = node->next;
        delete node;
        node = next;
    }
    list = {};
}
