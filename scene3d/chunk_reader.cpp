// The chunk loop shared by both passes, and the reads its handlers use.
#include "scene3d/chunk_reader.h"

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

SceneError readFile(const std::uint8_t* data, std::size_t size, MeshScene& scene,
                    const ChunkTable& table, int firstId) {
    LoadContext context;
    context.scene = &scene;
    context.table = &table;
    context.nextId = firstId;
    context.in.data = data;
    context.in.size = size;
    context.objectsByName.addAll(scene.objects);
    if (size <= kVersionOffset) return SceneError::ReadFailed;
    if (data[kVersionOffset] < 2) return SceneError::OldVersion;
    return readChunks(context, size, 0);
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

SceneError readChunks(LoadContext& context, std::size_t end, std::uint16_t parent) {
    context.parentId = parent;
    if (context.depth >= kMaxChunkDepth) return SceneError::ReadFailed;
    ++context.depth;
    SceneError result = SceneError::Ok;
    ChunkInput& in = context.in;
    while (in.position < end) {
        const std::size_t start = in.position;
        in.limit = end;
        std::uint16_t id;
        std::uint32_t length;
        if (!in.u16(id) || !in.u32(length)) {
            result = SceneError::ReadFailed;
            break;
        }
        // A length that cannot hold its own header would never advance the loop; one
        // that runs past the enclosing chunk or the file means the file is cut short.
        if (length < kChunkHeaderSize || length > end - start) {
            result = SceneError::ReadFailed;
            break;
        }
        const std::size_t chunkEnd = start + length;
        if (const ChunkRule* rule = findRule(*context.table, id)) {
            // A handler reads its fixed data from the file as it stands: data cut short
            // by its chunk is read on into the following bytes and made harmless by the
            // seek to the chunk's end below. Only the end of the file stops a read.
            in.limit = in.size;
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

SceneError readEditorFile(const std::uint8_t* data, std::size_t size, MeshScene& scene) {
    return readFile(data, size, scene, editorChunks(), 0);
}

SceneError readKeyframerFile(const std::uint8_t* data, std::size_t size, MeshScene& scene) {
    return readFile(data, size, scene, keyframerChunks(), -1);
}
