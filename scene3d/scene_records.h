// The records a mesh scene is made of: objects (cameras, lights, meshes, materials,
// the ambient light), keyframer nodes with their tracks and keys, and the result codes.
// Positions, directions and axes are in the engine's frame: the file's (x, y, z) is
// stored as (x, z, y). Angles of cameras and lights are degrees, of rotation keys radians.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scene3d/math.h"

enum class SceneError : int {
    Ok = 0,
    NoMemory = 1,
    OpenFailed = 2,
    ReadFailed = 3,
    OldVersion = 4,
    BadFileType = 5,
    BadFrame = 6,
    NotLoaded = 9,
    NullTrack = 10,
    SingleKey = 12,
    SingularMatrix = 13,
    NoCamera = 14,
    NameNotFound = 256,
};

// Single bits, so that look-ups can take a mask of several kinds.
enum class ObjectKind : int { Camera = 1, Light = 2, Mesh = 4, Material = 8, Ambient = 16 };
constexpr int kindMask(ObjectKind kind) { return static_cast<int>(kind); }
constexpr int kAnyObjectKind = 0x1f;

enum class NodeKind : int {
    CameraNode = 1,
    CameraTargetNode = 2,
    OmniNode = 4,
    SpotNode = 8,
    LightTargetNode = 16,
    ObjectNode = 32,
    AmbientNode = 64,
};

enum class TrackMode : int { None = 0, Repeat = 1, Loop = 2 };

// ---- Objects ----------------------------------------------------------------------

// What every object record has: its name (empty for none) and its id.
struct SceneObject {
    std::string name;
    int id = 0;
    virtual ~SceneObject() = default;
};

struct Camera : SceneObject {
    int parentId = -1;
    int targetParentId = -1;
    Vec3 position;
    Vec3 target;
    float fov = 0;   // degrees; the projection belongs to the caller
    float roll = 0;  // degrees about the line of sight
};

enum LightType : int { OmniLight = 1, SpotLight = 2 };

struct Light : SceneObject {
    int parentId = -1;
    int targetParentId = -1;
    int type = OmniLight;
    Vec3 position;
    Vec3 target;
    float roll = 0;
    float hotspot = 0;
    float falloff = 0;  // full cone, degrees
    float colour[3] = {0, 0, 0};
    // The GL constant attenuation; the owning scene may set it before rendering.
    // Until then it is GL's own default, so an untouched light is not attenuated.
    float attenuation = 1.0f;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
};

struct Material;

struct Face {
    int a = 0, b = 0, c = 0;  // indices into Mesh::vertices, always below vertexCount
    int flags = 0;            // 1: wrap bit 0x08 of the file, 2: wrap bit 0x10
    int materialId = 0;
    Vec3 normal;  // before the pointer, so that a face packs into 40 bytes
    Material* material = nullptr;
};

struct MorphState {
    int from = 0;
    int to = 0;
    float blend = 0;
};

// A mesh's bounding box, kept out of the mesh record: a mesh without vertices has none,
// so the many empty meshes a file can name cost their record alone.
struct MeshBox {
    Vec3 boxMin, boxMax;
    Vec3 corners[8];
    Vec3 eyeCorners[8];
};

// Mesh::flags bits.
enum MeshFlag : int { MeshHidden = 1, MeshNodeFlag = 2, MeshDummy = 4, MeshMorphed = 8 };

struct Mesh : SceneObject {
    int parentId = -1;
    int vertexCount = 0;
    int faceCount = 0;
    int flags = 0;
    int drawn = 0;
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    Vec3 pivot;
    Vec3 position;
    Vec3 scale;
    Quat rotation;  // zero until a rotation track sets it
    // The box of the vertex positions (computeBounds), none without vertices: its
    // corners are then all at the origin.
    std::unique_ptr<MeshBox> box;
    MorphState morph;
    // 3 × faceCount vertices of 8 floats: u, v, normal, position (GL_T2F_N3F_V3F).
    std::vector<float> vertexArray;
};

struct MapInfo {
    std::string name;  // texture bank key; empty when the material has no such map
    int tiling = 0;
    float uScale = 0, vScale = 0, uOffset = 0, vOffset = 0, rotation = 0;
};

// Material::flags bits, one per flag chunk.
enum MaterialFlag : int { MaterialTwoSided = 1, MaterialDecal = 2, MaterialWire = 4, MaterialAdditive = 8 };

struct Material : SceneObject {
    int shading = 0;
    int flags = 0;
    float ambient[3] = {0, 0, 0};
    float diffuse[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};
    float shininess = 0;
    float shininessStrength = 0;
    float transparency = 0;  // non-zero puts the material in the transparent pass
    float transparencyFalloff = 0;
    float reflectionBlur = 0;
    float selfIllumination = 0;
    MapInfo textureMap, bumpMap, reflectionMap;
};

struct AmbientLight : SceneObject {
    float colour[3] = {0, 0, 0};
};

// One entry of the object list; owns its record.
struct ObjectEntry {
    ObjectKind kind = ObjectKind::Mesh;
    std::unique_ptr<SceneObject> record;
    ObjectEntry* next = nullptr;
    ObjectEntry* previous = nullptr;
    long indexPlace = 0;  // the entry's place in the list, as the loader's name index counts it

    Camera* camera() const { return as<Camera>(ObjectKind::Camera); }
    Light* light() const { return as<Light>(ObjectKind::Light); }
    Mesh* mesh() const { return as<Mesh>(ObjectKind::Mesh); }
    Material* material() const { return as<Material>(ObjectKind::Material); }
    AmbientLight* ambient() const { return as<AmbientLight>(ObjectKind::Ambient); }

private:
    template <typename Record>
    Record* as(ObjectKind wanted) const {
        return kind == wanted ? static_cast<Record*>(record.get()) : nullptr;
    }
};

// ---- Keyframer ----------------------------------------------------------------------

// What a key of a spline or rotation track adds: the Hermite tangents of position,
// scale, colour, field-of-view and roll keys, or the rotation keys' orientation, controls
// and own angle. Hide and morph keys have none, so a track of them costs its frames and
// values alone.
struct KeyCurve {
    float tangentIn[4] = {0, 0, 0, 0};
    float tangentOut[4] = {0, 0, 0, 0};
    Quat endControl, startControl, orientation;  // rotation tracks only
    // Rotation keys: the key's own angle in radians as the file gives it (the turn from
    // the previous key), which sets the way round and the whole turns of the segment
    // that ends at the key.
    float turn = 0;
};

struct Key {
    float frame = 0;
    float tension = 0, bias = 0, continuity = 0, easeTo = 0, easeFrom = 0;
    // Scalar tracks use value[0], vector tracks the first three; rotation keys hold the
    // whole-radian turn total and the axis; hide keys 1 or 0; morph keys an object id.
    float value[4] = {0, 0, 0, 0};
    KeyCurve* curve = nullptr;  // in the track's curves; none for hide and morph keys
    Key* next = nullptr;
    Key* previous = nullptr;
};

struct Track {
    TrackMode mode = TrackMode::None;
    int keyCount = 0;
    float lastFrame = 0;
    Key* first = nullptr;
    // The key where the last evaluation stopped, where the next search starts.
    Key* cursor = nullptr;
    // Storage of the keys, linked in file order by linkKeys, and of their curves (one a
    // key, or none for hide and morph tracks).
    std::vector<Key> keys;
    std::vector<KeyCurve> curves;

    Track() = default;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;
};

// Links the stored keys into their list and sets keyCount, lastFrame, first and cursor.
// With `withCurves`, every key gets its curve: those already stored, in order, and new
// ones for the rest; without, the track holds none.
void linkKeys(Track& track, bool withCurves = true);

// Track slots of the node kinds.
enum TrackSlot : int {
    SlotPosition = 0,
    SlotCameraFov = 1,
    SlotCameraRoll = 2,
    SlotLightColour = 1,
    SlotSpotRoll = 2,
    SlotObjectScale = 1,
    SlotObjectRotation = 2,
    SlotObjectMorph = 3,
    SlotObjectHide = 4,
    SlotAmbientColour = 0,
};
constexpr int kMaxTrackSlots = 5;

// The number of track slots a node of that kind has.
int trackSlotCount(NodeKind kind);

struct KeyNode {
    NodeKind kind = NodeKind::ObjectNode;
    int id = 0;
    std::array<std::unique_ptr<Track>, kMaxTrackSlots> tracks;
    SceneObject* record = nullptr;  // Mesh, Camera, Light or AmbientLight by kind
    KeyNode* parent = nullptr;
    KeyNode* child = nullptr;
    KeyNode* sibling = nullptr;
    KeyNode* next = nullptr;
    KeyNode* previous = nullptr;

    Track* track(int slot) const { return tracks[static_cast<std::size_t>(slot)].get(); }
    Mesh* mesh() const;
    Camera* camera() const;
    Light* light() const;
    AmbientLight* ambient() const;
};

// ---- Lists ----------------------------------------------------------------------------

struct ObjectList {
    ObjectEntry* first = nullptr;
    ObjectEntry* last = nullptr;
};

struct NodeList {
    KeyNode* first = nullptr;
    KeyNode* last = nullptr;
};

// Appends a new entry owning `record`; returns it.
ObjectEntry* appendObject(ObjectList& list, ObjectKind kind, std::unique_ptr<SceneObject> record);
void appendNode(NodeList& list, KeyNode* node);
void freeObjects(ObjectList& list);
void freeNodes(NodeList& list);
