// The chunk loop shared by both passes, and the reads its handlers use.
#include "scene3d/chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "scene3d/mesh_scene.h"

namespace {

// Containers nest a handful of levels in real files; a deeper tree is malformed and
// must not exhaust the stack.
constexpr int kMaxChunkDepth = 64;
constexpr std::size_t kChunkHeaderSize = 6;
constexpr std::size_t kVersionOffset = 28;

const ChunkRule* findRule(const ChunkTable& table, std::uint16_t id) {
    for (std::size_t i = 0; i < table.count; ++i) {
        if (static_cast<std::uint16_t>(table.rows[i].id) == id) return &table.rows[i];
    }
    return nullptr;
}

// True when the bytes from `start` to `end` are all zero: padding, in which no chunk can
// be. The scan stops at the first byte that is not zero, which for any real chunk is
// within its header (a length of at least 6 is not all zero).
bool onlyZeros(const ChunkInput& in, std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) {
        if (in.data[i] != 0) return false;
    }
    return true;
}

SceneError readFile(const std::uint8_t* data, std::size_t size, MeshScene& scene, LoadBudget& budget,
                    const ChunkTable& table, int firstId) {
    LoadContext context;
    context.scene = &scene;
    context.budget = &budget;
    context.table = &table;
    context.nextId = firstId;
    context.in.data = data;
    context.in.size = size;
    context.objectsByName.addAll(scene.objects);
    if (size <= kVersionOffset) return SceneError::ReadFailed;
    if (data[kVersionOffset] < 2) return SceneError::OldVersion;
    const SceneError result = readChunks(context, size, 0);
    if (result == SceneError::Ok) {
        context.makeMoves();
        context.makeLinks();
    }
    return result;
}

// A move as the affine map p -> matrix · p (fourth column: the offset).
Mat34 affineOf(const VertexMove& move) {
    Mat34 m;
    switch (move.kind) {
        case VertexMove::Axes:
            m = move.matrix;
            for (int i = 0; i < 3; ++i) {
                const float* row = move.matrix.m[i];
                m.m[i][3] = row[3] - (row[0] * move.offset.x + row[1] * move.offset.y + row[2] * move.offset.z);
            }
            return m;
        case VertexMove::Pivot:
            m = identityMatrix();
            m.m[0][3] = -move.offset.x;
            m.m[1][3] = -move.offset.y;
            m.m[2][3] = -move.offset.z;
            return m;
        case VertexMove::Affine: return move.matrix;
    }
    return move.matrix;
}

// `second` after `first`.
Mat34 compose(const Mat34& second, const Mat34& first) {
    Mat34 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = j == 3 ? second.m[i][3] : 0;
            for (int k = 0; k < 3; ++k) sum += second.m[i][k] * first.m[k][j];
            m.m[i][j] = sum;
        }
    }
    return m;
}

Vec3 moved(const VertexMove& move, Vec3 p) {
    switch (move.kind) {
        case VertexMove::Axes: return transform(move.matrix, subtract(p, move.offset));
        case VertexMove::Pivot: return subtract(p, move.offset);
        case VertexMove::Affine: return transform(move.matrix, p);
    }
    return p;
}

}  // namespace

bool ChunkInput::u8(std::uint8_t& value) {
    if (remaining() < 1) return false;
    value = data[position++];
    return true;
}

bool ChunkInput::u16(std::uint16_t& value) {
    if (remaining() < 2) return false;
    value = static_cast<std::uint16_t>(data[position] | data[position + 1] << 8);
    position += 2;
    return true;
}

bool ChunkInput::u32(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = static_cast<std::uint32_t>(data[position]) |
            static_cast<std::uint32_t>(data[position + 1]) << 8 |
            static_cast<std::uint32_t>(data[position + 2]) << 16 |
            static_cast<std::uint32_t>(data[position + 3]) << 24;
    position += 4;
    return true;
}

bool ChunkInput::i16(std::int16_t& value) {
    std::uint16_t bits;
    if (!u16(bits)) return false;
    value = static_cast<std::int16_t>(bits);
    return true;
}

bool ChunkInput::f32(float& value) {
    std::uint32_t bits;
    if (!u32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ChunkInput::exchangedVec3(Vec3& value) {
    float x, y, z;
    if (!f32(x) || !f32(y) || !f32(z)) return false;
    value = {x, z, y};
    return true;
}

void LoadContext::moveVertices(Mesh& mesh, const VertexMove& move) {
    const auto found = pendingMoves.find(&mesh);
    if (found == pendingMoves.end()) {
        budget->spend(sizeof(std::pair<Mesh* const, VertexMove>) + 2 * sizeof(void*));
        pendingMoves.emplace(&mesh, move);
        return;
    }
    VertexMove composed;
    composed.kind = VertexMove::Affine;
    composed.matrix = compose(affineOf(move), affineOf(found->second));
    found->second = composed;
}

void LoadContext::makeMoves() {
    for (const auto& [mesh, move] : pendingMoves) {
        for (Vertex& vertex : mesh->vertices) vertex.position = moved(move, vertex.position);
    }
    pendingMoves.clear();
}

void LoadContext::makeLinks() {
    for (const auto& [id, links] : linksById) {
        if (links.empty()) continue;
        const std::vector<KeyNode*>& members = nodesById[id];
        const std::vector<long>& joined = joinedById[id];
        for (std::size_t i = 0; i < members.size(); ++i) {
            // The last child linked under this id after the node joined, the node itself
            // excepted (it was never its own child): one of the last two links.
            KeyNode* child = nullptr;
            for (std::size_t back = 1; back <= 2 && back <= links.size(); ++back) {
                const auto& [when, linked] = links[links.size() - back];
                if (when < joined[i]) break;
                if (linked != members[i]) {
                    child = linked;
                    break;
                }
            }
            members[i]->child = child;
        }
    }
}

long LoadContext::listCount(std::size_t count, std::size_t itemBytes) const {
    if (in.position > in.size || (in.size - in.position) / itemBytes < count) return -1;
    return static_cast<long>(std::min(count, chunkRemaining() / itemBytes));
}

SceneError readChunks(LoadContext& context, std::size_t end, std::uint16_t parent) {
    context.parentId = parent;
    if (context.depth >= kMaxChunkDepth) return SceneError::ReadFailed;
    ++context.depth;
    SceneError result = SceneError::Ok;
    ChunkInput& in = context.in;
    while (in.position < end) {
        const std::size_t start = in.position;
        // Zero bytes to the end of the level (padding after the main chunk, say) end the
        // loop, and what was read is kept: padding is not a damaged file.
        if (onlyZeros(in, start, end)) break;
        in.limit = end;
        std::uint16_t id;
        std::uint32_t length;
        if (!in.u16(id) || !in.u32(length)) {
            result = SceneError::ReadFailed;
            break;
        }
        // A length that cannot hold its own header would never advance the loop.
        if (length < kChunkHeaderSize) {
            result = SceneError::ReadFailed;
            break;
        }
        const ChunkRule* rule = findRule(*context.table, id);
        std::size_t chunkEnd = start + std::min<std::size_t>(length, end - start);
        // A chunk that runs past its parent (or the file): a leaf or unknown chunk is cut
        // at the parent's end, so the parent's siblings are read once, as chunks, and the
        // scene is kept. A chunk whose children would be read cannot be cut so: its
        // children would run into the parent's siblings (reading them twice, and a tree
        // of such chunks grows with every level), so the file is rejected, as one cut
        // short is.
        if (length > end - start && rule && rule->descend) {
            result = SceneError::ReadFailed;
            break;
        }
        if (rule) {
            // A handler reads its fixed data from the file as it stands: data cut short
            // by its chunk is read on into the following bytes and made harmless by the
            // seek to the chunk's end below. Only the end of the file stops a read. A
            // list is cut at the chunk's end (LoadContext::listCount).
            in.limit = in.size;
            context.chunkEnd = chunkEnd;
            result = rule->handler(context);
            if (result == SceneError::Ok && rule->descend)
                result = readChunks(context, chunkEnd, id);
            if (result != SceneError::Ok) break;
            context.lastChunkId = id;
        }
        in.position = chunkEnd;
    }
    --context.depth;
    return result;
}

SceneError readString(LoadContext& context) {
    std::size_t length = 0;
    for (;;) {
        std::uint8_t byte;
        if (!context.in.u8(byte)) return SceneError::ReadFailed;
        if (byte == 0) break;
        if (length < sizeof context.nameBuffer - 1) context.nameBuffer[length++] = static_cast<char>(byte);
    }
    context.nameBuffer[length] = 0;
    return SceneError::Ok;
}

SceneError readEditorFile(const std::uint8_t* data, std::size_t size, MeshScene& scene, LoadBudget& budget) {
    return readFile(data, size, scene, budget, editorChunks(), 0);
}

SceneError readKeyframerFile(const std::uint8_t* data, std::size_t size, MeshScene& scene, LoadBudget& budget) {
    return readFile(data, size, scene, budget, keyframerChunks(), -1);
}
