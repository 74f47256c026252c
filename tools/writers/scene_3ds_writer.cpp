// The .3ds writer: lays the scene description out as the chunk tree the loader reads.
#include "tools/writers/scene_3ds_writer.h"

namespace {

// Chunk ids written here.
enum : std::uint16_t {
    // Ids of every chunk this writer emits; the name of each id gives the chunk's meaning in the
    // tree.
    kMain = 0x4D4D,
    kFileVersion = 0x0002,
    kEditor = 0x3D3D,
    kMeshVersion = 0x3D3E,
    kMasterScale = 0x0100,
    kFloatColour = 0x0010,
    kByteColour = 0x0011,
    kPercent = 0x0030,
    kBackground = 0x1200,
    kAmbient = 0x2100,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kFaceMaterial = 0x4130,
    kMapping = 0x4140,
    kLocalAxes = 0x4160,
    kLight = 0x4600,
    kSpot = 0x4610,
    kCamera = 0x4700,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kAmbientColour = 0xA010,
    kDiffuseColour = 0xA020,
    kSpecularColour = 0xA030,
    kShininess = 0xA040,
    kShininessStrength = 0xA041,
    kTransparency = 0xA050,
    kTransparencyFalloff = 0xA052,
    kReflectionBlur = 0xA053,
    kSelfIllumination = 0xA084,
    kTwoSided = 0xA081,
    kDecal = 0xA08C,
    kWireframe = 0xA085,
    kAdditive = 0xA083,
    kShading = 0xA100,
    kTextureMap = 0xA200,
    kReflectionMap = 0xA220,
    kBumpMap = 0xA230,
    kMapName = 0xA300,
    kMapTiling = 0xA351,
    kMapUScale = 0xA354,
    kMapVScale = 0xA356,
    kMapUOffset = 0xA358,
    kMapVOffset = 0xA35A,
    kMapRotation = 0xA35C,
    kKeyframer = 0xB000,
    kRange = 0xB008,
    kNodeHeader = 0xB010,
    kInstanceName = 0xB011,
    kPivot = 0xB013,
    kPositionTrack = 0xB020,
    kRotationTrack = 0xB021,
    kScaleTrack = 0xB022,
    kFovTrack = 0xB023,
    kRollTrack = 0xB024,
    kColourTrack = 0xB025,
    kMorphTrack = 0xB026,
    kHideTrack = 0xB029,
    kNodeId = 0xB030,
};

// Writes three floats, 12 bytes in all; this is the layout used for vertices, positions, targets,
// axes and vector keys.
void float3(ChunkWriter& w, const Float3& v) {
    w.out.f32(v.x);
    w.out.f32(v.y);
    w.out.f32(v.z);
}

// Clamps to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which becomes 128, and
// 1.2 gives 255.
std::uint8_t colourByte(float value) {
    float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

// Writes an 18-byte chunk: the 6-byte header followed by three floats.
void floatColour(ChunkWriter& w, const Colour3& colour) {
    w.begin(kFloatColour);
    w.out.f32(colour.r);
    w.out.f32(colour.g);
    w.out.f32(colour.b);
    w.end();
}

// Writes a container chunk holding one colour sub-chunk, either the 9-byte byte form or the
// 18-byte float form, as asBytes selects.
void colourChunk(ChunkWriter& w, std::uint16_t container, const Colour3& colour, bool asBytes) {
    w.begin(container);
    if (asBytes) {
        w.begin(kByteColour);
        w.out.u8(colourByte(colour.r));
        w.out.u8(colourByte(colour.g));
        w.out.u8(colourByte(colour.b));
        w.end();
    } else {
        floatColour(w, colour);
    }
    w.end();
}

// Writes a container chunk holding a percent sub-chunk with a u16 value; the cast wraps negative
// percents.
void percentChunk(ChunkWriter& w, std::uint16_t container, int percent) {
    w.begin(container);
    w.begin(kPercent);
    w.out.u16(static_cast<std::uint16_t>(percent));
    w.end();
    w.end();
}

void floatChunk(ChunkWriter& w, std::uint16_t id, float value) {
    w.begin(id);
    w.out.f32(value);
    w.end();
}

void stringChunk(ChunkWriter& w, std::uint16_t id, const std::string& value) {
    w.begin(id);
    w.out.text(value);
    w.end();
}

// Writes a map chunk whose children come in a fixed order: percent, file name, tiling flags, then
// U scale, V scale, U offset, V offset and rotation.
void writeMap(ChunkWriter& w, std::uint16_t id, const Map3ds& map) {
    w.begin(id);
    w.begin(kPercent);
    w.out.u16(static_cast<std::uint16_t>(map.percent));
    w.end();
    stringChunk(w, kMapName, map.fileName);
    w.begin(kMapTiling);
    w.out.u16(map.tiling);
    w.end();
    floatChunk(w, kMapUScale, map.uScale);
    floatChunk(w, kMapVScale, map.vScale);
    floatChunk(w, kMapUOffset, map.uOffset);
    floatChunk(w, kMapVOffset, map.vOffset);
    floatChunk(w, kMapRotation, map.rotation);
    w.end();
}

// Writes a material chunk whose children come in this order: name, the three colours, six
// percents, shading, flag chunks and any maps that are present.
void writeMaterial(ChunkWriter& w, const Material3ds& m) {
    w.begin(kMaterial);
    stringChunk(w, kMaterialName, m.name);
    colourChunk(w, kAmbientColour, m.ambient, m.byteColours);
    colourChunk(w, kDiffuseColour, m.diffuse, m.byteColours);
    colourChunk(w, kSpecularColour, m.specular, m.byteColours);
    percentChunk(w, kShininess, m.shininess);
    percentChunk(w, kShininessStrength, m.shininessStrength);
    percentChunk(w, kTransparency, m.transparency);
    percentChunk(w, kTransparencyFalloff, m.transparencyFalloff);
    percentChunk(w, kReflectionBlur, m.reflectionBlur);
    percentChunk(w, kSelfIllumination, m.selfIllumination);
    w.begin(kShading);
    w.out.u16(static_cast<std::uint16_t>(m.shading));
    w.end();
    // Each of the flag bits 1, 2, 4 and 8 produces an empty chunk only when it is set; other bits
    // of flags produce nothing.
    const std::pair<int, std::uint16_t> flagChunks[] = {
        {1, kTwoSided}, {2, kDecal}, {4, kWireframe}, {8, kAdditive}};
    for (const auto& [bit, id] : flagChunks) {
        if (m.flags & bit) {
            w.begin(id);
            w.end();
        }
    }
    if (m.textureMap) writeMap(w, kTextureMap, *m.textureMap);
    if (m.reflectionMap) writeMap(w, kReflectionMap, *m.reflectionMap);
    if (m.bumpMap) writeMap(w, kBumpMap, *m.bumpMap);
    w.end();
}

// The counts are cast to u16, so a mesh with more than 65535 vertices, uvs or faces stores its
// count modulo 65536 while every item is still written.
void writeMesh(ChunkWriter& w, const Mesh3ds& mesh) {
    w.begin(kNamedObject);
    w.out.text(mesh.name);
    w.begin(kTriangleMesh);
    w.begin(kVertexList);
    w.out.u16(static_cast<std::uint16_t>(mesh.vertices.size()));
    for (const Float3& v : mesh.vertices) float3(w, v);
    w.end();
    // The mapping chunk is written only when the mesh has uvs; its count is that of the uvs, not
    // of the vertices.
    if (!mesh.uvs.empty()) {
        w.begin(kMapping);
        w.out.u16(static_cast<std::uint16_t>(mesh.uvs.size()));
        for (const Uv3ds& uv : mesh.uvs) {
            w.out.f32(uv.u);
            w.out.f32(uv.v);
        }
        w.end();
    }
    // Writes four Float3 values, 48 data bytes: the x, y and z axes, then the origin.
    if (mesh.axes) {
        w.begin(kLocalAxes);
        float3(w, mesh.axes->x);
        float3(w, mesh.axes->y);
        float3(w, mesh.axes->z);
        float3(w, mesh.axes->origin);
        w.end();
    }
    w.begin(kFaceList);
    w.out.u16(static_cast<std::uint16_t>(mesh.faces.size()));
    for (const Face3ds& f : mesh.faces) {
        w.out.u16(f.a);
        w.out.u16(f.b);
        w.out.u16(f.c);
        w.out.u16(f.flags);
    }
    // Face material chunks are written inside the still-open face list chunk, so they count toward
    // its length.
    for (const FaceGroup3ds& group : mesh.groups) {
        w.begin(kFaceMaterial);
        w.out.text(group.material);
        w.out.u16(static_cast<std::uint16_t>(group.faces.size()));
        for (std::uint16_t face : group.faces) w.out.u16(face);
        w.end();
    }
    // Closes the face list, the triangle mesh and the named object chunks, in that order.
    w.end();
    w.end();
    w.end();
}

// Writes the position and then the colour chunk inside the light chunk; the optional spot chunk
// follows, with its target, hotspot and falloff.
void writeLight(ChunkWriter& w, const Light3ds& light) {
    w.begin(kNamedObject);
    w.out.text(light.name);
    w.begin(kLight);
    float3(w, light.position);
    floatColour(w, light.colour);
    if (light.spot) {
        w.begin(kSpot);
        float3(w, light.spot->target);
        w.out.f32(light.spot->hotspot);
        w.out.f32(light.spot->falloff);
        w.end();
    }
    w.end();
    w.end();
}

// Writes 32 data bytes: position, target, roll and lens.
void writeCamera(ChunkWriter& w, const Camera3ds& camera) {
    w.begin(kNamedObject);
    w.out.text(camera.name);
    w.begin(kCamera);
    float3(w, camera.position);
    float3(w, camera.target);
    w.out.f32(camera.roll);
    w.out.f32(camera.lens);
    w.end();
    w.end();
}

// Writes the mesh version first and a master scale of 1. Then come the optional ambient colour,
// the materials, meshes, lights and cameras, each in its vector's order.
void writeEditor(ChunkWriter& w, const Scene3ds& scene) {
    w.begin(kEditor);
    w.begin(kMeshVersion);
    w.out.u32(scene.meshVersion);
    w.end();
    floatChunk(w, kMasterScale, 1.0f);
    if (scene.ambientColour) {
        w.begin(kAmbient);
        floatColour(w, *scene.ambientColour);
        w.end();
    }
    for (const Material3ds& m : scene.materials) writeMaterial(w, m);
    for (const Mesh3ds& mesh : scene.meshes) writeMesh(w, mesh);
    for (const Light3ds& light : scene.lights) writeLight(w, light);
    for (const Camera3ds& camera : scene.cameras) writeCamera(w, camera);
    w.end();
}

// ---- Tracks ----

template <typename KeyType>
void trackHeader(ChunkWriter& w, std::uint16_t id, const Track3ds<KeyType>& track) {
    // Opens the track chunk and leaves it open; the caller writes the keys and closes it. The
    // header is 14 bytes: flags (2 for Repeat, 3 for Loop, otherwise 0), eight zero bytes and a
    // u32 key count.
    w.begin(id);
    std::uint16_t flags = 0;
    if (track.mode == TrackMode3ds::Repeat) flags = 2;
    if (track.mode == TrackMode3ds::Loop) flags = 3;
    w.out.u16(flags);
    for (int i = 0; i < 8; ++i) w.out.u8(0);
    w.out.u32(static_cast<std::uint32_t>(track.keys.size()));
}

// Writes the frame as a u32, then a u16 in which bit i is set when value i is nonzero, then only
// the nonzero values in order. For example, tension 0.5 and bias -1 give flags 5 and 14 bytes in
// all; a key with all parameters zero takes 6 bytes.
void keyHeader(ChunkWriter& w, int frame, const KeyParams3ds& p) {
    w.out.u32(static_cast<std::uint32_t>(frame));
    const float values[] = {p.tension, p.continuity, p.bias, p.easeTo, p.easeFrom};
    std::uint16_t flags = 0;
    for (int bit = 0; bit < 5; ++bit) {
        if (values[bit] != 0) flags = static_cast<std::uint16_t>(flags | (1u << bit));
    }
    w.out.u16(flags);
    for (float value : values) {
        if (value != 0) w.out.f32(value);
    }
}

void vectorTrack(ChunkWriter& w, std::uint16_t id, const Track3ds<VectorKey3ds>& track) {
    // An empty track writes no chunk at all, so trackHeader's open chunk and this end always come
    // in pairs.
    if (track.keys.empty()) return;
    trackHeader(w, id, track);
    for (const VectorKey3ds& key : track.keys) {
        keyHeader(w, key.frame, key.params);
        float3(w, key.value);
    }
    w.end();
}

void scalarTrack(ChunkWriter& w, std::uint16_t id, const Track3ds<ScalarKey3ds>& track) {
    if (track.keys.empty()) return;
    trackHeader(w, id, track);
    for (const ScalarKey3ds& key : track.keys) {
        keyHeader(w, key.frame, key.params);
        w.out.f32(key.value);
    }
    w.end();
}

void rotationTrack(ChunkWriter& w, const Track3ds<RotationKey3ds>& track) {
    if (track.keys.empty()) return;
    trackHeader(w, kRotationTrack, track);
    for (const RotationKey3ds& key : track.keys) {
        keyHeader(w, key.frame, key.params);
        // A rotation key's value is the angle followed by the axis, 16 bytes after the key header.
        w.out.f32(key.angle);
        float3(w, key.axis);
    }
    w.end();
}

void morphTrack(ChunkWriter& w, const Track3ds<MorphKey3ds>& track) {
    if (track.keys.empty()) return;
    trackHeader(w, kMorphTrack, track);
    for (const MorphKey3ds& key : track.keys) {
        keyHeader(w, key.frame, key.params);
        // A morph key's value is the target's name, ended by a NUL.
        w.out.text(key.target);
    }
    w.end();
}

// Hide keys bypass keyHeader: each one is a u32 frame and a zero u16, 6 bytes, with no value and
// no parameters whatever the key holds.
void hideTrack(ChunkWriter& w, const Track3ds<HideKey3ds>& track) {
    if (track.keys.empty()) return;
    trackHeader(w, kHideTrack, track);
    for (const HideKey3ds& key : track.keys) {
        w.out.u32(static_cast<std::uint32_t>(key.frame));
        w.out.u16(0);
    }
    w.end();
}

// Maps each node kind to its chunk id; a value outside the enum falls through to the object node
// id.
std::uint16_t nodeChunkId(NodeKind3ds kind) {
    switch (kind) {
        case NodeKind3ds::Ambient: return 0xB001;
        case NodeKind3ds::Object: return 0xB002;
        case NodeKind3ds::Camera: return 0xB003;
        case NodeKind3ds::CameraTarget: return 0xB004;
        case NodeKind3ds::Omni: return 0xB005;
        case NodeKind3ds::LightTarget: return 0xB006;
        case NodeKind3ds::Spot: return 0xB007;
    }
    return 0xB002;
}

// The node id chunk is written only when id is 0 or more. The tracks follow in a fixed order
// (position, rotation, scale, fov, roll, colour, morph, hide), and empty tracks are skipped.
void writeNode(ChunkWriter& w, const Node3ds& node) {
    w.begin(nodeChunkId(node.kind));
    if (node.id >= 0) {
        w.begin(kNodeId);
        w.out.u16(static_cast<std::uint16_t>(node.id));
        w.end();
    }
    w.begin(kNodeHeader);
    w.out.text(node.name);
    w.out.u32(node.flags);
    // The parent is stored as an int16, so -1 becomes 0xFFFF and values outside the int16 range
    // wrap.
    w.out.i16(static_cast<std::int16_t>(node.parent));
    w.end();
    if (!node.instanceName.empty()) stringChunk(w, kInstanceName, node.instanceName);
    if (node.pivot) {
        w.begin(kPivot);
        float3(w, *node.pivot);
        w.end();
    }
    vectorTrack(w, kPositionTrack, node.position);
    rotationTrack(w, node.rotation);
    vectorTrack(w, kScaleTrack, node.scale);
    scalarTrack(w, kFovTrack, node.fov);
    scalarTrack(w, kRollTrack, node.roll);
    vectorTrack(w, kColourTrack, node.colour);
    morphTrack(w, node.morph);
    hideTrack(w, node.hide);
    w.end();
}

// The range chunk is optional; nodes are written in vector order, so the position of each node in
// the vector is its place in the file.
void writeKeyframer(ChunkWriter& w, const Scene3ds& scene) {
    w.begin(kKeyframer);
    if (scene.range) {
        w.begin(kRange);
        w.out.u32(scene.range->start);
        w.out.u32(scene.range->end);
        w.end();
    }
    for (const Node3ds& node : scene.nodes) writeNode(w, node);
    w.end();
}

// Builds a node of the given kind that has only a position track; its id and parent keep the
// Node3ds defaults.
Node3ds placedNode(NodeKind3ds kind, const std::string& name,
                   std::vector<VectorKey3ds> position) {
    Node3ds node;
    node.kind = kind;
    node.name = name;
    node.position.keys = std::move(position);
    return node;
}

}  // namespace

// Records where the chunk starts, then writes its id and a zero length that end later replaces.
// Calls nest: each end closes the most recent open begin.
void ChunkWriter::begin(std::uint16_t id) {
    open.push_back(out.size());
    out.u16(id);
    out.u32(0);
}

// The length covers the 6-byte header and everything written since begin, including child chunks;
// for example, a chunk holding one float gets length 10.
void ChunkWriter::end() {
    std::size_t start = open.back();
    open.pop_back();
    out.patchU32(start + 2, static_cast<std::uint32_t>(out.size() - start));
}

// Gives the node one key at frame 0 for each of position at the origin, rotation by 0 about z, and
// scale 1.
Node3ds objectNode(const std::string& meshName, int parent) {
    Node3ds node;
    node.kind = NodeKind3ds::Object;
    node.name = meshName;
    node.parent = parent;
    node.position.keys = {{0, {0, 0, 0}, {}}};
    node.rotation.keys = {{0, 0, {0, 0, 1}, {}}};
    node.scale.keys = {{0, {1, 1, 1}, {}}};
    return node;
}

// A dummy is an object node named "$$$DUMMY"; the instanceName chunk is what tells dummies apart.
Node3ds dummyNode(const std::string& instanceName, int parent) {
    Node3ds node = objectNode("$$$DUMMY", parent);
    node.instanceName = instanceName;
    return node;
}

Node3ds cameraNode(const std::string& cameraName, std::vector<VectorKey3ds> position) {
    return placedNode(NodeKind3ds::Camera, cameraName, std::move(position));
}

Node3ds cameraTargetNode(const std::string& cameraName, std::vector<VectorKey3ds> position) {
    return placedNode(NodeKind3ds::CameraTarget, cameraName, std::move(position));
}

Node3ds omniNode(const std::string& lightName, std::vector<VectorKey3ds> position) {
    return placedNode(NodeKind3ds::Omni, lightName, std::move(position));
}

Node3ds spotNode(const std::string& lightName, std::vector<VectorKey3ds> position) {
    return placedNode(NodeKind3ds::Spot, lightName, std::move(position));
}

Node3ds lightTargetNode(const std::string& lightName, std::vector<VectorKey3ds> position) {
    return placedNode(NodeKind3ds::LightTarget, lightName, std::move(position));
}

// Writes the main chunk, file version 3 and the editor section, then closes the main chunk; the
// bytes are moved out of the writer, which is then discarded.
std::vector<std::uint8_t> write3ds(const Scene3ds& scene) {
    ChunkWriter w;
    w.begin(kMain);
    w.begin(kFileVersion);
    w.out.u32(3);
    w.end();
    writeEditor(w, scene);
    // The keyframer section is written only when the scene has a range or at least one node.
    if (scene.range || !scene.nodes.empty()) writeKeyframer(w, scene);
    w.end();
    return std::move(w.out.bytes);
}
