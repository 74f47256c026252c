// The keyframer pass: nodes from the 0xB000 section, bound to the editor pass's objects
// by name and linked into their hierarchy. The track chunks are in track_chunks.cpp.
#include <cstring>
#include <memory>

#include "scene3d/chunk_reader.h"
#include "scene3d/mesh_scene.h"
#include "scene3d/track_chunks.h"

namespace {

constexpr int kSpecialIdOffset = 1024;  // ids of dummies and the ambient light
// A list by id in the loader's maps: a hash node with its bucket.
constexpr std::size_t kIdListBytes = 2 * sizeof(void*) + sizeof(std::pair<const int, std::vector<long>>);

SceneError noData(LoadContext&) { return SceneError::Ok; }

SceneError range(LoadContext& context) {
    std::uint32_t start, end;
    if (!context.in.u32(start) || !context.in.u32(end)) return SceneError::ReadFailed;
    context.scene->frameStart = static_cast<float>(start);
    context.scene->frameEnd = static_cast<float>(end);
    return SceneError::Ok;
}

SceneError nodeId(LoadContext& context) {
    std::uint16_t id;
    if (!context.in.u16(id)) return SceneError::ReadFailed;
    context.nextId = id;
    return SceneError::Ok;
}

// The node kind made by a node chunk and the object kind its record must have.
struct NodeChunk {
    std::uint16_t chunkId;
    NodeKind kind;
    ObjectKind recordKind;
};

const NodeChunk kNodeChunks[] = {
    {0xB001, NodeKind::AmbientNode, ObjectKind::Ambient},
    {0xB002, NodeKind::ObjectNode, ObjectKind::Mesh},
    {0xB003, NodeKind::CameraNode, ObjectKind::Camera},
    {0xB004, NodeKind::CameraTargetNode, ObjectKind::Camera},
    {0xB005, NodeKind::OmniNode, ObjectKind::Light},
    {0xB006, NodeKind::LightTargetNode, ObjectKind::Light},
    {0xB007, NodeKind::SpotNode, ObjectKind::Light},
};

const NodeChunk* findNodeChunk(std::uint16_t chunkId) {
    for (const NodeChunk& row : kNodeChunks) {
        if (row.chunkId == chunkId) return &row;
    }
    return nullptr;
}

// The record a header names: a new ambient light or dummy for the two special names,
// else the first object of that name, of the kind the node animates (a material may
// share a mesh's name).
ObjectEntry* headerRecord(LoadContext& context, int id, const NodeChunk* chunk) {
    MeshScene& scene = *context.scene;
    const char* name = context.nameBuffer;
    std::unique_ptr<SceneObject> made;
    ObjectKind kind = ObjectKind::Ambient;
    if (std::strcmp(name, "$AMBIENT$") == 0) {
        context.spendOnObject(sizeof(AmbientLight), name);
        made = std::make_unique<AmbientLight>();
        made->name = name;
    } else if (std::strcmp(name, "$$$DUMMY") == 0) {
        context.spendOnObject(sizeof(Mesh), "");
        auto dummy = std::make_unique<Mesh>();
        dummy->flags = MeshDummy;
        made = std::move(dummy);
        kind = ObjectKind::Mesh;
    }
    if (made) {
        made->id = id + kSpecialIdOffset;
        ObjectEntry* entry = appendObject(scene.objects, kind, std::move(made));
        context.objectsByName.add(entry);
        return entry;
    }
    return context.objectsByName.first(chunk ? kindMask(chunk->recordKind) : kAnyObjectKind, name);
}

// The object id of the last node with id `parentIndex`, or -1.
int parentObjectId(const LoadContext& context, int parentIndex) {
    const auto found = context.nodesById.find(parentIndex);
    if (found == context.nodesById.end() || found->second.empty()) return -1;
    return found->second.back()->record->id;
}

void setRecordParent(const NodeChunk& chunk, ObjectEntry& entry, int parentId, std::uint32_t flags,
                     LoadContext& context) {
    switch (chunk.kind) {
        case NodeKind::ObjectNode: {
            Mesh* mesh = entry.mesh();
            mesh->parentId = parentId;
            if (flags & 0x0800) mesh->flags |= MeshNodeFlag;
            context.setCurrent(&entry);
            break;
        }
        case NodeKind::CameraNode: entry.camera()->parentId = parentId; break;
        case NodeKind::CameraTargetNode: entry.camera()->targetParentId = parentId; break;
        case NodeKind::OmniNode:
        case NodeKind::SpotNode: entry.light()->parentId = parentId; break;
        case NodeKind::LightTargetNode: entry.light()->targetParentId = parentId; break;
        case NodeKind::AmbientNode: break;
    }
}

// Puts `node` at the head of the child list of every other node whose id is
// `parentIndex`, in list order: its parent is the last of them, its
// sibling that one's child until now, and each of them takes it as child. A node is never
// its own parent: that would loop the drawing walk. The parents' child fields are written
// at the end of the pass (LoadContext::makeLinks); until then a parent's child is the
// last link to its id made after it joined.
void linkToParents(LoadContext& context, KeyNode* node, int parentIndex) {
    const auto found = context.nodesById.find(parentIndex);
    if (found == context.nodesById.end()) return;
    const std::vector<KeyNode*>& members = found->second;
    const std::vector<long>& joined = context.joinedById[parentIndex];
    std::size_t last = members.size();
    while (last > 0 && members[last - 1] == node) --last;
    if (last == 0) return;
    KeyNode* parent = members[last - 1];
    std::vector<std::pair<long, KeyNode*>>& links = context.linksById[parentIndex];
    KeyNode* child = nullptr;
    for (std::size_t back = 1; back <= 2 && back <= links.size(); ++back) {
        const auto& [when, linked] = links[links.size() - back];
        if (when < joined[last - 1]) break;
        if (linked != parent) {
            child = linked;
            break;
        }
    }
    node->parent = parent;
    node->sibling = child;
    links.emplace_back(++context.linkClock, node);
}

SceneError nodeHeader(LoadContext& context) {
    if (context.lastChunkId != 0xB030) ++context.nextId;
    const int id = context.nextId;
    SceneError result = readString(context);
    if (result != SceneError::Ok) return result;
    std::uint32_t flags;
    std::int16_t parentIndex;
    if (!context.in.u32(flags) || !context.in.i16(parentIndex)) return SceneError::ReadFailed;

    const NodeChunk* chunk = findNodeChunk(context.parentId);
    ObjectEntry* entry = headerRecord(context, id, chunk);
    if (!entry || (chunk && entry->kind != chunk->recordKind)) return SceneError::NameNotFound;
    MeshScene& scene = *context.scene;
    const int parentId = parentIndex != -1 ? parentObjectId(context, parentIndex) : -1;
    if (!chunk) return SceneError::Ok;  // a header outside a node chunk makes no node

    setRecordParent(*chunk, *entry, parentId, flags, context);
    // The node, its places in the lists by id (a new id's list, entry and clock of its
    // own) and the link to its parents.
    context.budget->spend(sizeof(KeyNode) + 2 * sizeof(KeyNode*) + 2 * sizeof(long) +
                              2 * sizeof(std::pair<long, KeyNode*>) + 3 * kIdListBytes,
                          4);
    auto* node = new KeyNode;
    node->kind = chunk->kind;
    node->id = id;
    node->record = entry->record.get();
    appendNode(scene.nodes, node);
    context.nodesById[id].push_back(node);
    context.joinedById[id].push_back(++context.linkClock);
    if (parentIndex != -1) linkToParents(context, node, parentIndex);
    return SceneError::Ok;
}

SceneError instanceName(LoadContext& context) {
    SceneError result = readString(context);
    if (result != SceneError::Ok) return result;
    if (context.current) context.objectsByName.rename(context.currentEntry, context.nameBuffer);
    return SceneError::Ok;
}

SceneError pivot(LoadContext& context) {
    Vec3 value;
    if (!context.in.exchangedVec3(value)) return SceneError::ReadFailed;
    Mesh* mesh = context.currentAs<Mesh>(ObjectKind::Mesh);
    if (!mesh) return SceneError::Ok;
    mesh->pivot = value;
    VertexMove move;
    move.kind = VertexMove::Pivot;
    move.offset = value;
    context.moveVertices(*mesh, move);
    return SceneError::Ok;
}

const ChunkRule kKeyframerRules[] = {
    {0x4D4D, 1, noData},
    {0xB000, 1, noData},
    {0xB001, 1, noData},
    {0xB002, 1, noData},
    {0xB008, 0, range},
    {0xB010, 0, nodeHeader},
    {0xB011, 0, instanceName},
    {0xB013, 0, pivot},
    {0xB020, 0, positionTrack},
    {0xB025, 0, colourTrack},
    {0xB021, 0, rotationTrack},
    {0xB022, 0, scaleTrack},
    {0xB026, 0, morphTrack},
    {0xB029, 0, hideTrack},
    {0xB030, 0, nodeId},
    {0xB003, 1, noData},
    {0xB004, 1, noData},
    {0xB005, 1, noData},
    {0xB006, 1, noData},
    {0xB007, 1, noData},
    {0xB023, 0, fovTrack},
    {0xB024, 0, rollTrack},
};

}  // namespace

const ChunkTable& keyframerChunks() {
    static const ChunkTable table{kKeyframerRules, sizeof kKeyframerRules / sizeof kKeyframerRules[0]};
    return table;
}
