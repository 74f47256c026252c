// The editor pass: materials, meshes, lights and cameras from the 0x3D3D section.
#include <memory>
#include <vector>

#include "scene3d/chunk_reader.h"
#include "scene3d/mesh_geometry.h"
#include "scene3d/mesh_scene.h"

namespace {

// Scales a byte channel to 0..1: 255 gives about 1.0 and 51 gives about 0.2.
constexpr float kByteColourScale = 0.003921569f;  // the float nearest 1/255
// A percentage chunk's whole number becomes a fraction: 75 gives 0.75.
constexpr float kPercentScale = 0.01f;

// Handler for container chunks and for chunks whose data is ignored. readChunks seeks to the
// chunk's end after any handler and reads a container's children itself.
SceneError noData(LoadContext&) { return SceneError::Ok; }

// Each of these returns null when the current record is of another kind. A chunk found under the
// wrong parent then changes nothing.
Mesh* currentMesh(LoadContext& context) { return context.currentAs<Mesh>(ObjectKind::Mesh); }
Light* currentLight(LoadContext& context) { return context.currentAs<Light>(ObjectKind::Light); }
Material* currentMaterial(LoadContext& context) {
    return context.currentAs<Material>(ObjectKind::Material);
}

// Appends a new record of the pass's numbering and makes it current.
template <typename Record>
Record* newObject(LoadContext& context, ObjectKind kind, const std::string& name) {
    // The budget is charged before the record is allocated. Ids count up from the pass's first id
    // (0 for the editor pass). Adding the entry to objectsByName lets a later faceMaterial find a
    // material by name.
    context.spendOnObject(sizeof(Record), name);
    auto record = std::make_unique<Record>();
    Record* raw = record.get();
    raw->id = context.nextId++;
    raw->name = name;
    ObjectEntry* entry = appendObject(context.scene->objects, kind, std::move(record));
    context.objectsByName.add(entry);
    context.setCurrent(entry);
    return raw;
}

// ---- Colours and percentages: the parent chunk chooses the field ----

float* colourTarget(LoadContext& context) {
    // parentId names the chunk whose children are being read, so a colour chunk under 0x4600 sets
    // a light's colour. Under 0xA010, 0xA020 or 0xA030 it sets a material colour. Anywhere else
    // its value is dropped.
    if (context.parentId == 0x4600) {
        Light* light = currentLight(context);
        return light ? light->colour : nullptr;
    }
    Material* material = currentMaterial(context);
    if (!material) return nullptr;
    switch (context.parentId) {
        case 0xA010: return material->ambient;
        case 0xA020: return material->diffuse;
        case 0xA030: return material->specular;
        default: return nullptr;
    }
}

SceneError floatColour(LoadContext& context) {
    // All three channels are read before the target is chosen. A colour cut off by the end of the
    // file fails the load even when nothing would take it.
    float rgb[3];
    for (float& channel : rgb) {
        if (!context.in.f32(channel)) return SceneError::ReadFailed;
    }
    if (float* target = colourTarget(context)) {
        for (int i = 0; i < 3; ++i) target[i] = rgb[i];
    }
    return SceneError::Ok;
}

SceneError byteColour(LoadContext& context) {
    std::uint8_t rgb[3];
    for (std::uint8_t& channel : rgb) {
        if (!context.in.u8(channel)) return SceneError::ReadFailed;
    }
    if (float* target = colourTarget(context)) {
        // Example: bytes (255, 128, 0) become about (1.0, 0.502, 0.0).
        for (int i = 0; i < 3; ++i) target[i] = static_cast<float>(rgb[i]) * kByteColourScale;
    }
    return SceneError::Ok;
}

// Reads a 16-bit whole percentage. The material field it fills depends on the parent chunk, so 50
// under 0xA050 sets transparency to 0.5.
SceneError percentage(LoadContext& context) {
    std::uint16_t value;
    if (!context.in.u16(value)) return SceneError::ReadFailed;
    Material* material = currentMaterial(context);
    if (!material) return SceneError::Ok;
    float* target = nullptr;
    switch (context.parentId) {
        case 0xA040: target = &material->shininess; break;
        case 0xA041: target = &material->shininessStrength; break;
        case 0xA050: target = &material->transparency; break;
        case 0xA052: target = &material->transparencyFalloff; break;
        case 0xA053: target = &material->reflectionBlur; break;
        case 0xA084: target = &material->selfIllumination; break;
        default: break;
    }
    if (target) *target = static_cast<float>(value) * kPercentScale;
    return SceneError::Ok;
}

// ---- Meshes ----

SceneError namedObject(LoadContext& context) { return readString(context); }

// The name is the one namedObject (0x4000) read into nameBuffer just before its children, this
// chunk among them, were read.
SceneError triangleMesh(LoadContext& context) {
    newObject<Mesh>(context, ObjectKind::Mesh, context.nameBuffer);
    return SceneError::Ok;
}

SceneError vertexList(LoadContext& context) {
    std::uint16_t count;
    if (!context.in.u16(count)) return SceneError::ReadFailed;
    // Each vertex is three floats (12 bytes). Example: a count of 100 with 600 bytes left in the
    // chunk keeps 50. A count whose 12-byte items would not fit in the rest of the file fails the
    // load.
    const long kept = context.listCount(count, 12);
    if (kept < 0) return SceneError::ReadFailed;
    Mesh* mesh = currentMesh(context);
    if (!mesh) return SceneError::Ok;
    context.dropMoves(*mesh);  // the moves asked for were for the vertices replaced here
    // The vertices, and the box drawing keeps of a mesh that has any.
    context.budget->spend(static_cast<std::size_t>(kept) * sizeof(Vertex) + (kept ? sizeof(MeshBox) : 0), 2);
    mesh->vertices.assign(static_cast<std::size_t>(kept), Vertex{});
    // The results are not checked: listCount has shown that count·12 bytes remain in the file, and
    // kept is at most count, so these reads stay within the file.
    for (Vertex& vertex : mesh->vertices) context.in.exchangedVec3(vertex.position);
    mesh->vertexCount = static_cast<int>(kept);
    return SceneError::Ok;
}

// Each face is 8 bytes: three 16-bit vertex indices and a flags word. The rule for 0x4120
// descends, so its children (face materials and others) are read from just after the face data.
SceneError faceList(LoadContext& context) {
    std::uint16_t count;
    if (!context.in.u16(count)) return SceneError::ReadFailed;
    const long kept = context.listCount(count, 8);
    if (kept < 0) return SceneError::ReadFailed;
    Mesh* mesh = currentMesh(context);
    if (!mesh) return SceneError::Ok;
    // The faces, and the corners that drawing keeps of every face.
    context.budget->spend(static_cast<std::size_t>(kept) * (sizeof(Face) + kVertexArrayFloatsPerFace * sizeof(float)), 2);
    mesh->faces.assign(static_cast<std::size_t>(kept), Face{});
    for (Face& face : mesh->faces) {
        std::uint16_t a, b, c, flags;
        context.in.u16(a);
        context.in.u16(b);
        context.in.u16(c);
        context.in.u16(flags);
        face.a = a;
        face.b = b;
        face.c = c;
        // Flag bit 0x08 maps to 1 and 0x10 maps to 2. Example: flags 0x18 give 3, and 0x04 gives
        // 0.
        face.flags = ((flags & 0x08) ? 1 : 0) | ((flags & 0x10) ? 2 : 0);
    }
    mesh->faceCount = static_cast<int>(kept);
    return SceneError::Ok;
}


// Reads a material name, then a list of 2-byte face indices. Every index is read before any
// lookup.
SceneError faceMaterial(LoadContext& context) {
    SceneError result = readString(context);
    if (result != SceneError::Ok) return result;
    std::uint16_t count;
    if (!context.in.u16(count)) return SceneError::ReadFailed;
    const long kept = context.listCount(count, 2);
    if (kept < 0) return SceneError::ReadFailed;
    std::vector<std::uint16_t> faces(static_cast<std::size_t>(kept));
    for (std::uint16_t& face : faces) context.in.u16(face);
    // The name must be a material's: a mesh or light of that name would be read as one.
    ObjectEntry* named = context.objectsByName.first(kindMask(ObjectKind::Material), context.nameBuffer);
    // This fails the whole load, even with no current mesh. The material must therefore appear
    // earlier in the file than the mesh naming it.
    if (!named) return SceneError::NameNotFound;
    Material* material = named->material();
    Mesh* mesh = currentMesh(context);
    if (!mesh) return SceneError::Ok;
    for (std::uint16_t index : faces) {
        if (index >= mesh->faces.size()) continue;  // names a face the mesh lacks
        mesh->faces[index].materialId = material->id;
        mesh->faces[index].material = material;
    }
    return SceneError::Ok;
}

// Each pair is two floats (8 bytes), stored by vertex index without the y/z exchange used for
// positions. This chunk can give coordinates only to vertices already read.
SceneError mappingCoordinates(LoadContext& context) {
    std::uint16_t count;
    if (!context.in.u16(count)) return SceneError::ReadFailed;
    const long kept = context.listCount(count, 8);
    if (kept < 0) return SceneError::ReadFailed;
    Mesh* mesh = currentMesh(context);
    if (!mesh) return SceneError::Ok;
    for (long i = 0; i < kept; ++i) {
        float u, v;
        context.in.f32(u);
        context.in.f32(v);
        if (static_cast<std::size_t>(i) < mesh->vertices.size()) {  // coordinates past the last vertex are dropped
            mesh->vertices[i].u = u;
            mesh->vertices[i].v = v;
        }
    }
    return SceneError::Ok;
}

// Moves the vertices into the object's own frame: matrix · (p − origin).
SceneError localAxes(LoadContext& context) {
    // Twelve floats: three axis rows, then the origin.
    float values[12];
    for (float& value : values) {
        if (!context.in.f32(value)) return SceneError::ReadFailed;
    }
    Mat34 axes;
    for (int row = 0; row < 3; ++row) {
        // Exchange each row's second and third entries, then the second and third rows.
        const int target = row == 0 ? 0 : 3 - row;
        axes.m[target][0] = values[row * 3];
        axes.m[target][1] = values[row * 3 + 2];
        axes.m[target][2] = values[row * 3 + 1];
        axes.m[target][3] = 0;
    }
    // Example: values 9..11 of (1, 2, 3) give the origin (1, 3, 2).
    const Vec3 origin{values[9], values[11], values[10]};
    bool singular;
    const Mat34 matrix = axesInverse(axes, singular);
    Mesh* mesh = currentMesh(context);
    if (!mesh) return SceneError::Ok;
    VertexMove move;
    move.kind = VertexMove::Axes;
    move.matrix = matrix;
    move.offset = origin;
    // The move is only recorded. It is made at the end of the pass, composed with any earlier
    // moves for this mesh, and dropped if a later vertex list replaces the vertices.
    context.moveVertices(*mesh, move);
    return SceneError::Ok;
}

// ---- Lights and cameras ----

SceneError light(LoadContext& context) {
    // The name comes from the enclosing 0x4000 chunk. The light starts as an omni light; a 0x4610
    // child read afterwards makes it a spotlight.
    Vec3 position;
    if (!context.in.exchangedVec3(position)) return SceneError::ReadFailed;
    Light* record = newObject<Light>(context, ObjectKind::Light, context.nameBuffer);
    record->type = OmniLight;
    record->position = position;
    return SceneError::Ok;
}

// Target, hotspot and falloff are read even when no light is current. A short file still fails,
// and the values are dropped.
SceneError spotlight(LoadContext& context) {
    Vec3 target;
    float hotspot, falloff;
    if (!context.in.exchangedVec3(target) || !context.in.f32(hotspot) || !context.in.f32(falloff))
        return SceneError::ReadFailed;
    Light* record = currentLight(context);
    if (!record) return SceneError::Ok;
    record->target = target;
    record->hotspot = hotspot;
    record->falloff = falloff;
    record->roll = 0;
    record->type = SpotLight;
    return SceneError::Ok;
}

// Lens lengths listed in the table take its angle. Any other length uses 15 / lens · 160. Example:
// 30 gives 80, while 50 gives 46 from the table rather than the formula's 48.
float fovFromLens(float lens) {
    static const float kLenses[][2] = {{15, 115},  {20, 94.28571f}, {24, 84},
                                       {28, 76.36364f}, {35, 63},   {50, 46},
                                       {85, 28},   {135, 18},       {200, 12}};
    for (const auto& row : kLenses) {
        if (lens == row[0]) return row[1];
    }
    return 15 / lens * 160;
}

// Reads 32 bytes: position, target, roll and lens. The camera's rule does not descend, so its
// child chunks are skipped.
SceneError camera(LoadContext& context) {
    Vec3 position, target;
    float roll, lens;
    if (!context.in.exchangedVec3(position) || !context.in.exchangedVec3(target) ||
        !context.in.f32(roll) || !context.in.f32(lens))
        return SceneError::ReadFailed;
    Camera* record = newObject<Camera>(context, ObjectKind::Camera, context.nameBuffer);
    record->position = position;
    record->target = target;
    record->roll = roll;
    record->fov = fovFromLens(lens);
    return SceneError::Ok;
}

// ---- Materials ----

SceneError material(LoadContext& context) {
    // The material starts nameless. A 0xA000 child renames it in the index, and without one it
    // keeps the empty name.
    newObject<Material>(context, ObjectKind::Material, "");
    return SceneError::Ok;
}

SceneError materialName(LoadContext& context) {
    SceneError result = readString(context);
    if (result != SceneError::Ok) return result;
    // The rename happens only when the current record is a material, so the entry renamed is that
    // material's.
    if (currentMaterial(context)) context.objectsByName.rename(context.currentEntry, context.nameBuffer);
    return SceneError::Ok;
}

MapInfo* currentMap(LoadContext& context) {
    Material* record = currentMaterial(context);
    if (!record) return nullptr;
    // The map chunk enclosing the field chunk picks the map: 0xA200 is the texture map, 0xA220 the
    // reflection map and 0xA230 the bump map. Fields under any other parent are dropped.
    switch (context.parentId) {
        case 0xA200: return &record->textureMap;
        case 0xA220: return &record->reflectionMap;
        case 0xA230: return &record->bumpMap;
        default: return nullptr;
    }
}

SceneError mapName(LoadContext& context) {
    SceneError result = readString(context);
    if (result != SceneError::Ok) return result;
    if (MapInfo* map = currentMap(context)) map->name = context.nameBuffer;
    return SceneError::Ok;
}

SceneError mapTiling(LoadContext& context) {
    std::uint16_t tiling;
    if (!context.in.u16(tiling)) return SceneError::ReadFailed;
    if (MapInfo* map = currentMap(context)) map->tiling = tiling;
    return SceneError::Ok;
}

// The member pointer makes one handler per MapInfo float, each reading one 4-byte float.
template <float MapInfo::*Field>
SceneError mapFloat(LoadContext& context) {
    float value;
    if (!context.in.f32(value)) return SceneError::ReadFailed;
    if (MapInfo* map = currentMap(context)) map->*Field = value;
    return SceneError::Ok;
}

// These chunks carry no data; the chunk being present sets the bit.
template <int Bit>
SceneError materialFlag(LoadContext& context) {
    if (Material* record = currentMaterial(context)) record->flags |= Bit;
    return SceneError::Ok;
}

SceneError shading(LoadContext& context) {
    std::uint16_t value;
    if (!context.in.u16(value)) return SceneError::ReadFailed;
    if (Material* record = currentMaterial(context)) record->shading = value;
    return SceneError::Ok;
}

// Rows with descend 1 are containers whose children are read with this same table. Ids missing
// here are skipped whole by readChunks. findRule scans the rows in order, so the first row with an
// id wins.
const ChunkRule kEditorRules[] = {
    {0x0010, 0, floatColour},
    {0x0011, 0, byteColour},
    {0x0030, 0, percentage},
    {0xC23D, 1, noData},
    {0x3DAA, 1, noData},
    {0x4D4D, 1, noData},
    {0x3D3D, 1, noData},
    {0x1200, 1, noData},
    {0x2100, 1, noData},
    {0x4000, 1, namedObject},
    {0x4100, 1, triangleMesh},
    {0x4110, 0, vertexList},
    {0x4111, 0, noData},
    {0x4120, 1, faceList},
    {0x4165, 0, noData},
    {0x4130, 0, faceMaterial},
    {0x4140, 0, mappingCoordinates},
    {0x4170, 0, noData},
    {0x4150, 0, noData},
    {0x4160, 0, localAxes},
    {0x4600, 1, light},
    {0x4610, 0, spotlight},
    {0x4700, 0, camera},
    {0x4F00, 1, noData},
    {0x7001, 0, noData},
    {0xAFFF, 1, material},
    {0xA000, 0, materialName},
    {0xA010, 1, noData},
    {0xA020, 1, noData},
    {0xA030, 1, noData},
    {0xA200, 1, noData},
    {0xA230, 1, noData},
    {0xA220, 1, noData},
    {0xA300, 0, mapName},
    {0xA351, 0, mapTiling},
    {0xA354, 0, mapFloat<&MapInfo::uScale>},
    {0xA356, 0, mapFloat<&MapInfo::vScale>},
    {0xA358, 0, mapFloat<&MapInfo::uOffset>},
    {0xA35A, 0, mapFloat<&MapInfo::vOffset>},
    {0xA35C, 0, mapFloat<&MapInfo::rotation>},
    {0xA040, 1, noData},
    {0xA041, 1, noData},
    {0xA050, 1, noData},
    {0xA052, 1, noData},
    {0xA053, 1, noData},
    {0xA084, 1, noData},
    {0xA081, 0, materialFlag<MaterialTwoSided>},
    {0xA083, 0, materialFlag<MaterialAdditive>},
    {0xA085, 0, materialFlag<MaterialWire>},
    {0xA08C, 0, materialFlag<MaterialDecal>},
    {0xA100, 0, shading},
};

}  // namespace

const ChunkTable& editorChunks() {
    // Built once, on first call. The count comes from the array's size, so adding a row needs no
    // other change.
    static const ChunkTable table{kEditorRules, sizeof kEditorRules / sizeof kEditorRules[0]};
    return table;
}
