// Writes .3ds scene files (a tree of little-endian chunks) from plain descriptions: materials,
// triangle meshes, omni and spot lights, cameras, and keyframer nodes with their tracks.
// Used by the data generator for the show's scenes and by the tests for fixtures.
//
// Coordinates are in the file's frame (z up). The engine stores a file triple (x, y, z)
// as (x, z, y), so an engine-space point (x, y, z) is written as {x, z, y}.
//
// Usage:
//   Scene3ds scene;
//   Material3ds& stone = scene.materials.emplace_back();
//   stone.name = "STONE";
//   stone.diffuse = {0.8f, 0.7f, 0.6f};
//   stone.textureMap = Map3ds{"STONE"};          // texture bank key
//   Mesh3ds& box = scene.meshes.emplace_back();
//   box.name = "Box";
//   box.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
//   box.uvs = {{0, 0}, {1, 0}, {0, 1}};
//   box.faces = {{0, 1, 2}};
//   box.groups = {{"STONE", {0}}};
//   Camera3ds& eye = scene.cameras.emplace_back();
//   eye.name = "Cam"; eye.position = {0, -10, 0}; eye.target = {0, 0, 0}; eye.lens = 35;
//   scene.range = {0, 100};
//   Node3ds& boxNode = scene.nodes.emplace_back(objectNode("Box"));   // position, rotation
//   boxNode.position.keys = {{0, {0, 0, 0}}, {100, {5, 0, 0}}};       // and scale tracks
//   scene.nodes.push_back(cameraNode("Cam", {{0, {0, -10, 0}}}));     // set to rest values
//   scene.nodes.push_back(cameraTargetNode("Cam", {{0, {0, 0, 0}}}));
//   std::vector<std::uint8_t> bytes = write3ds(scene);
//
// Objects are written materials first, then meshes, lights and cameras, each in vector
// order; the engine numbers them 0, 1, 2, ... in that order. Nodes are written in vector
// order; a node with `id` >= 0 gets a node-id chunk, others are numbered by the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"

struct Float3 {
    float x = 0, y = 0, z = 0;
};

struct Colour3 {
    float r = 0, g = 0, b = 0;
};

// ---- Editor objects ------------------------------------------------------------------

struct Map3ds {
    std::string fileName;          // the texture bank key the renderer binds
    int percent = 100;
    std::uint16_t tiling = 0;
    float uScale = 1, vScale = 1, uOffset = 0, vOffset = 0, rotation = 0;
};

struct Material3ds {
    std::string name;
    Colour3 ambient, diffuse, specular;
    bool byteColours = false;      // 24-bit colour chunks instead of float ones
    // Percentages 0..100.
    int shininess = 0, shininessStrength = 0, transparency = 0;
    int transparencyFalloff = 0, reflectionBlur = 0, selfIllumination = 0;
    int shading = 3;
    // Bit values: 1 two-sided, 2 decal, 4 wireframe, 8 additive (one flag chunk each).
    int flags = 0;
    std::optional<Map3ds> textureMap, bumpMap, reflectionMap;
};

struct Uv3ds {
    float u = 0, v = 0;
};

struct Face3ds {
    std::uint16_t a = 0, b = 0, c = 0;
    std::uint16_t flags = 7;       // edge visibility bits; 0x08 and 0x10 are wrap flags
};

// The faces (indices into Mesh3ds::faces) drawn with one material.
struct FaceGroup3ds {
    std::string material;
    std::vector<std::uint16_t> faces;
};

// The object's local frame. The engine maps every vertex p to the frame's coordinates
// of p - origin, so vertices are written in world coordinates and the node's tracks
// place the object again.
struct LocalAxes3ds {
    Float3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Float3 origin;
};

struct Mesh3ds {
    std::string name;
    std::vector<Float3> vertices;
    std::vector<Uv3ds> uvs;        // written when not empty
    std::vector<Face3ds> faces;
    std::vector<FaceGroup3ds> groups;
    std::optional<LocalAxes3ds> axes;
};

struct Spot3ds {
    Float3 target;
    float hotspot = 30, falloff = 45;  // degrees
};

struct Light3ds {
    std::string name;
    Float3 position;
    Colour3 colour{1, 1, 1};
    std::optional<Spot3ds> spot;   // an omni light when absent
};

struct Camera3ds {
    std::string name;
    Float3 position, target;
    float roll = 0;                // degrees
    float lens = 35;               // mm
};

// ---- Keyframer -----------------------------------------------------------------------

// Spline parameters of a key; each non-zero one is written with its flag bit.
struct KeyParams3ds {
    float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
};

struct VectorKey3ds {
    int frame = 0;
    Float3 value;                  // position, scale, or colour as (r, g, b)
    KeyParams3ds params;
};

struct ScalarKey3ds {
    int frame = 0;
    float value = 0;               // field of view or roll, degrees
    KeyParams3ds params;
};

// A rotation key is relative to the previous key: `angle` radians about `axis`.
// Angles beyond a full turn make the object spin that many extra turns.
struct RotationKey3ds {
    int frame = 0;
    float angle = 0;
    Float3 axis{0, 0, 1};
    KeyParams3ds params;
};

struct MorphKey3ds {
    int frame = 0;
    std::string target;            // object name
    KeyParams3ds params;
};

// Hide keys toggle visibility: hidden from the first key's frame, shown from the
// second, and so on.
struct HideKey3ds {
    int frame = 0;
};

enum class TrackMode3ds { Single, Repeat, Loop };

// A track is written when it has keys.
template <typename KeyType>
struct Track3ds {
    TrackMode3ds mode = TrackMode3ds::Single;
    std::vector<KeyType> keys;
};

enum class NodeKind3ds { Ambient, Object, Camera, CameraTarget, Omni, LightTarget, Spot };

struct Node3ds {
    NodeKind3ds kind = NodeKind3ds::Object;
    std::string name;              // object name, "$$$DUMMY" or "$AMBIENT$"
    int id = -1;                   // node id chunk when >= 0
    int parent = -1;               // parent node id, -1 for none
    std::uint32_t flags = 0;       // node header flags word
    std::string instanceName;      // written when not empty (names dummies)
    std::optional<Float3> pivot;
    Track3ds<VectorKey3ds> position, scale, colour;
    Track3ds<RotationKey3ds> rotation;
    Track3ds<ScalarKey3ds> fov, roll;
    Track3ds<MorphKey3ds> morph;
    Track3ds<HideKey3ds> hide;
};

struct FrameRange3ds {
    std::uint32_t start = 0, end = 100;
};

struct Scene3ds {
    std::uint32_t meshVersion = 3;       // its low byte is the file's version byte
    std::optional<Colour3> ambientColour;
    std::vector<Material3ds> materials;
    std::vector<Mesh3ds> meshes;
    std::vector<Light3ds> lights;
    std::vector<Camera3ds> cameras;
    std::optional<FrameRange3ds> range;  // the keyframer section is written when this is
    std::vector<Node3ds> nodes;          // set or there are nodes
};

// ---- Node helpers ----------------------------------------------------------------------

// An object node at rest: position (0, 0, 0), no rotation and scale 1 from frame 0.
Node3ds objectNode(const std::string& meshName, int parent = -1);
// A dummy (a node without geometry that carries a transform for its children).
Node3ds dummyNode(const std::string& instanceName, int parent = -1);
Node3ds cameraNode(const std::string& cameraName, std::vector<VectorKey3ds> position);
Node3ds cameraTargetNode(const std::string& cameraName, std::vector<VectorKey3ds> position);
Node3ds omniNode(const std::string& lightName, std::vector<VectorKey3ds> position);
Node3ds spotNode(const std::string& lightName, std::vector<VectorKey3ds> position);
Node3ds lightTargetNode(const std::string& lightName, std::vector<VectorKey3ds> position);

// ---- Writing -----------------------------------------------------------------------------

// Chunks with lengths patched when they close, for hand-made (also malformed) files.
struct ChunkWriter {
    ByteWriter out;
    std::vector<std::size_t> open;

    void begin(std::uint16_t id);
    void end();
};

// The whole file.
std::vector<std::uint8_t> write3ds(const Scene3ds& scene);
