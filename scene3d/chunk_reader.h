// The .3ds chunk loop and what its handlers share: a bounded reader over the file's
// bytes, the load context of one pass, and the table rows that map chunk ids to
// handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene3d/load_budget.h"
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

// A move of a mesh's vertices that local axes (0x4160) or pivot (0xB013) chunks ask
// for, made once at the end of the pass: a chunk repeated over a large mesh then costs
// its own bytes, not a pass over every vertex. One move is made as its chunk gives it
// (the same arithmetic as moving the vertices at once); two or more are composed.
struct VertexMove {
    enum Kind { Axes, Pivot, Affine } kind = Affine;
    Mat34 matrix;  // Axes: the inverted axes; Affine: the composed map
    Vec3 offset;   // Axes: the origin; Pivot: the pivot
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
    LoadBudget* budget = nullptr;  // both passes spend from the load's one budget
    ChunkInput in;
    const ChunkTable* table = nullptr;
    std::uint16_t parentId = 0;     // parent id of the readChunks call entered last
    std::uint16_t lastChunkId = 0;  // last table chunk whose reading completed
    // The record that nested handlers fill, with its kind and its entry.
    SceneObject* current = nullptr;
    ObjectKind currentKind = ObjectKind::Mesh;
    ObjectEntry* currentEntry = nullptr;
    char nameBuffer[64] = {};       // the last string read, cut to 63 bytes
    int nextId = 0;
    int depth = 0;                  // nesting of readChunks calls
    // The end of the chunk whose handler runs: a list (vertices, faces, keys, ...) holds
    // no more items than the bytes from the list's start to here can carry.
    std::size_t chunkEnd = 0;
    ObjectIndex objectsByName;      // the scene's objects, kept up to date
    std::unordered_map<int, std::vector<KeyNode*>> nodesById;  // in list order
    std::unordered_map<Mesh*, VertexMove> pendingMoves;         // made at the pass's end
    // Node links by the parent id they name, and when each node joined its id's list, on
    // one clock: every node of an id takes each new child naming that id, which is
    // recorded once here and written into the parents' child fields at the pass's end,
    // so that many nodes sharing an id cost in proportion to their number.
    std::unordered_map<int, std::vector<std::pair<long, KeyNode*>>> linksById;
    std::unordered_map<int, std::vector<long>> joinedById;  // beside nodesById
    long linkClock = 0;

    // Adds a move of `mesh`'s vertices after those already asked for.
    void moveVertices(Mesh& mesh, const VertexMove& move);
    // Drops the moves asked for `mesh` (its vertices are replaced).
    void dropMoves(Mesh& mesh) { pendingMoves.erase(&mesh); }
    // Makes the moves asked for, mesh by mesh.
    void makeMoves();
    // Gives every node that took children its last child (see linksById).
    void makeLinks();

    // Charges a new object record of `recordBytes` named `name`, with its list entry and
    // its place in the name index.
    void spendOnObject(std::size_t recordBytes, const std::string& name) {
        budget->spend(recordBytes + sizeof(ObjectEntry) + ObjectIndex::kEntryBytes,
                      2 + ObjectIndex::kEntryAllocations);
        budget->spendName(name);
    }

    void setCurrent(ObjectEntry* entry) {
        currentKind = entry->kind;
        current = entry->record.get();
        currentEntry = entry;
    }
    // The bytes left in the handler's chunk.
    std::size_t chunkRemaining() const { return in.position < chunkEnd ? chunkEnd - in.position : 0; }
    // How many of a list's `count` items of at least `itemBytes` bytes each are read:
    // those that fit in the chunk. A count whose items could not fit in the rest of the
    // file is a short read (-1), as it is when the list reads on to the file's end.
    long listCount(std::size_t count, std::size_t itemBytes) const;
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
SceneError readEditorFile(const std::uint8_t* data, std::size_t size, MeshScene& scene, LoadBudget& budget);
SceneError readKeyframerFile(const std::uint8_t* data, std::size_t size, MeshScene& scene, LoadBudget& budget);
