// The .3ds chunk loop and what its handlers share: a bounded reader over the file's
// bytes, the load context of one pass, and the table rows that map chunk ids to
// handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene3d/object_index.h"
#include "scene3d/scene_records.h"

struct MeshScene;

// Little-endian reads that never pass `limit` (the end of the enclosing chunk for chunk
// headers, the end of the file for a handler's data); a read that would fails and
// leaves the value untouched.
struct ChunkInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    std::size_t limit = 0;

    std::size_t remaining() const { return position < limit ? limit - position : 0; }
    bool u8(std::uint8_t& value);
    bool u16(std::uint16_t& value);
    bool u32(std::uint32_t& value);
    bool i16(std::int16_t& value);
    bool f32(float& value);
    // Three floats read as (x, y, z) and stored as (x, z, y).
    bool exchangedVec3(Vec3& value);
};

struct LoadContext;
using ChunkHandler = SceneError (*)(LoadContext&);

struct ChunkRule {
    std::uint32_t id;  // compared as 16 bits
    int descend;       // 1: the chunk's children are read with the same table
    ChunkHandler handler;
};

struct ChunkTable {
    const ChunkRule* rows;
    std::size_t count;
};

struct LoadContext {
    MeshScene* scene = nullptr;
    ChunkInput in;
    const ChunkTable* table = nullptr;
    std::uint16_t parentId = 0;     // parent id of the readChunks call entered last
    std::uint16_t lastChunkId = 0;  // last table chunk whose reading completed
    // The record that nested handlers fill, with its kind.
    SceneObject* current = nullptr;
    ObjectKind currentKind = ObjectKind::Mesh;
    char nameBuffer[64] = {};       // the last string read, cut to 63 bytes
    int nextId = 0;
    int depth = 0;                  // nesting of readChunks calls
    ObjectIndex objectsByName;      // the scene's objects, kept up to date
    std::unordered_map<int, std::vector<KeyNode*>> nodesById;  // in list order

    void setCurrent(ObjectKind kind, SceneObject* record) {
        currentKind = kind;
        current = record;
    }
    template <typename Record>
    Record* currentAs(ObjectKind kind) const {
        return current && currentKind == kind ? static_cast<Record*>(current) : nullptr;
    }
};

// Reads the chunks from the current position up to `end` with the context's table.
SceneError readChunks(LoadContext& context, std::size_t end, std::uint16_t parent);

// Reads a NUL-terminated string into nameBuffer; longer strings are consumed to their
// NUL and cut. ReadFailed when the file ends before the NUL.
SceneError readString(LoadContext& context);

// The editor and keyframer passes' tables.
const ChunkTable& editorChunks();
const ChunkTable& keyframerChunks();

// Runs one pass over a whole file: checks the version byte at offset 28 and reads the
// chunk tree with the pass's table.
SceneError readEditorFile(const std::uint8_t* data, std::size_t size, MeshScene& scene);
SceneError readKeyframerFile(const std::uint8_t* data, std::size_t size, MeshScene& scene);
