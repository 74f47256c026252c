// Meshes for the scenes: boxes, tubes, rings and spheres with texture coordinates.
#include "tools/datagen/scenes/mesh_builder.h"

#include <cmath>

namespace {

// The index the next pushed vertex will get. Indices are 16-bit, so only the first 65536 vertices
// of a mesh can be addressed.
std::uint16_t index(const MeshData& mesh) { return static_cast<std::uint16_t>(mesh.vertices.size()); }

// Vertices and uvs grow together, so a vertex and its texture coordinate share an index.
void push(MeshData& mesh, Vec v, Uv3ds uv) {
    mesh.vertices.push_back(v);
    mesh.uvs.push_back(uv);
}

// Clockwise for the engine: the shown side's counter-clockwise order reversed.
void face(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // Storing a, c, b turns the caller's counter-clockwise order into the clockwise order the
    // header asks for.
    mesh.faces.push_back({a, c, b, 7});
}

// Two faces per cell of a grid of (columns + 1) x (rows + 1) vertices from `first`;
// `ascending` when the grid's corners a, b (next column), c, d run counter-clockwise as
// seen from the side that shows.
void gridFaces(MeshData& mesh, std::uint16_t first, int columns, int rows, bool ascending) {
    // The vertex at (row, column) is first + row × stride + column. With columns = 2, stride is 3
    // and the cell at row 1, column 0 has a = first + 3, b = first + 4, c = first + 7 and d =
    // first + 6. ascending = false lists the same cell in reverse, so it faces the other side.
    const int stride = columns + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint16_t a = first + row * stride + column;
            const std::uint16_t b = a + 1;
            const std::uint16_t c = b + stride;
            const std::uint16_t d = a + stride;
            if (ascending) {
                face(mesh, a, b, c);
                face(mesh, a, c, d);
            } else {
                face(mesh, a, d, c);
                face(mesh, a, c, b);
            }
        }
    }
}

}  // namespace

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero-length vector comes back unchanged rather than being divided by zero.
Vec normalised(Vec a) {
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : a;
}

// Three new vertices each time, so nothing is shared with neighbouring faces and normals come out
// flat.
void addTriangle(MeshData& mesh, Vec a, Vec b, Vec c, Uv3ds ua, Uv3ds ub, Uv3ds uc) {
    const std::uint16_t first = index(mesh);
    push(mesh, a, ua);
    push(mesh, b, ub);
    push(mesh, c, uc);
    face(mesh, first, first + 1, first + 2);
}

// Four new vertices, split along the a–c diagonal into triangles abc and acd, both keeping the
// caller's winding.
void addQuad(MeshData& mesh, Vec a, Vec b, Vec c, Vec d, Uv3ds ua, Uv3ds ub, Uv3ds uc, Uv3ds ud) {
    const std::uint16_t first = index(mesh);
    push(mesh, a, ua);
    push(mesh, b, ub);
    push(mesh, c, uc);
    push(mesh, d, ud);
    face(mesh, first, first + 1, first + 2);
    face(mesh, first, first + 2, first + 3);
}

// Each side is its own quad, listed counter-clockwise from outside. The uv repeat count is the
// side's extent divided by tile, or 1 when tile ≤ 0: a 4 × 20 side with tile 4 gets u = 1 and v =
// 5, with v = 0 along the top edge.
void addBox(MeshData& mesh, Vec lo, Vec hi, float tile) {
    const Vec size = hi - lo;
    auto uvs = [&](float w, float h, Uv3ds out[4]) {
        const float u = tile > 0 ? w / tile : 1.0f;
        const float v = tile > 0 ? h / tile : 1.0f;
        out[0] = {0, v};
        out[1] = {u, v};
        out[2] = {u, 0};
        out[3] = {0, 0};
    };
    Uv3ds m[4];
    // m is rewritten before each pair of opposite sides, which share the same extents.
    uvs(size.x, size.y, m);  // front (+z) and back (-z)
    addQuad(mesh, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, m[0], m[1], m[2], m[3]);
    addQuad(mesh, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, m[0], m[1], m[2], m[3]);
    uvs(size.z, size.y, m);  // right (+x) and left (-x)
    addQuad(mesh, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, m[0], m[1], m[2], m[3]);
    addQuad(mesh, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, m[0], m[1], m[2], m[3]);
    uvs(size.x, size.z, m);  // top (+y) and bottom (-y)
    addQuad(mesh, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, m[0], m[1], m[2], m[3]);
    addQuad(mesh, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, m[0], m[1], m[2], m[3]);
}

// Builds (rows + 1) × (sides + 1) vertices, where the last column repeats angle 0 so u can reach
// uRepeat without a seam tear. v runs from vRepeat at the bottom to 0 at the top. sides and rows
// must be at least 1, and `inside` picks the winding that gridFaces uses.
void addTube(MeshData& mesh, float radius, float bottom, float top, int sides, int rows, bool inside,
             float uRepeat, float vRepeat) {
    const std::uint16_t first = index(mesh);
    for (int row = 0; row <= rows; ++row) {
        const float t = float(row) / rows;
        for (int side = 0; side <= sides; ++side) {
            const float a = 2 * kPi * side / sides;
            push(mesh, {radius * std::cos(a), bottom + (top - bottom) * t, radius * std::sin(a)},
                 {uRepeat * side / sides, vRepeat * (1 - t)});
        }
    }
    // Angles grow from +x towards +z: seen from outside that runs clockwise.
    gridFaces(mesh, first, sides, rows, inside);
}

// Each of `sides` segments adds four separate quads: outer wall, inner wall, top and bottom. u
// goes round from 0 to 4, so the texture repeats four times around the ring.
void addRing(MeshData& mesh, float radius, float thickness, int sides) {
    const float h = thickness / 2;
    for (int side = 0; side < sides; ++side) {
        const float a0 = 2 * kPi * side / sides;
        const float a1 = 2 * kPi * (side + 1) / sides;
        auto p = [&](float a, float r, float y) { return Vec{r * std::cos(a), y, r * std::sin(a)}; };
        const float u0 = float(side) / sides * 4;
        const float u1 = float(side + 1) / sides * 4;
        const float ro = radius + h;
        const float ri = radius - h;
        addQuad(mesh, p(a1, ro, -h), p(a0, ro, -h), p(a0, ro, h), p(a1, ro, h), {u1, 1}, {u0, 1}, {u0, 0}, {u1, 0});
        addQuad(mesh, p(a0, ri, -h), p(a1, ri, -h), p(a1, ri, h), p(a0, ri, h), {u0, 1}, {u1, 1}, {u1, 0}, {u0, 0});
        addQuad(mesh, p(a0, ri, h), p(a1, ri, h), p(a1, ro, h), p(a0, ro, h), {u0, 1}, {u1, 1}, {u1, 0}, {u0, 0});
        addQuad(mesh, p(a1, ri, -h), p(a0, ri, -h), p(a0, ro, -h), p(a1, ro, -h), {u1, 1}, {u0, 1}, {u0, 0}, {u1, 0});
    }
}

// Stack 0 is the top pole (y = +radius) and the stacks run downwards. Each pole row is a run of
// coincident vertices, and the last slice repeats angle 0 so u reaches 1 at the seam.
void addSphere(MeshData& mesh, Vec centre, float radius, int slices, int stacks) {
    const std::uint16_t first = index(mesh);
    for (int stack = 0; stack <= stacks; ++stack) {
        const float polar = kPi * stack / stacks;
        for (int slice = 0; slice <= slices; ++slice) {
            const float a = 2 * kPi * slice / slices;
            const Vec n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
            push(mesh, centre + n * radius, {float(slice) / slices, float(stack) / stacks});
        }
    }
    gridFaces(mesh, first, slices, stacks, true);
}

// Swaps y and z, so (1, 2, 3) becomes (1, 3, 2): the show's y-up space becomes the file's z-up
// frame.
Float3 fileVec(Vec v) { return {v.x, v.z, v.y}; }

// Vertices are converted with fileVec; uvs and faces are copied unchanged, and a single group
// lists every face index for the one material.
Mesh3ds toMesh3ds(const std::string& name, const MeshData& data, const std::string& material) {
    Mesh3ds mesh;
    mesh.name = name;
    for (const Vec& v : data.vertices) mesh.vertices.push_back(fileVec(v));
    mesh.uvs = data.uvs;
    mesh.faces = data.faces;
    FaceGroup3ds group{material, {}};
    for (std::size_t i = 0; i < data.faces.size(); ++i) group.faces.push_back(static_cast<std::uint16_t>(i));
    mesh.groups.push_back(group);
    return mesh;
}

// The axis is normalised in the show's space before conversion; a zero axis stays zero.
RotationKey3ds turn(int frame, float angle, Vec axis) { return {frame, angle, fileVec(normalised(axis)), {}}; }

VectorKey3ds at(int frame, Vec v, KeyParams3ds params) { return {frame, fileVec(v), params}; }

// Ambient is 12% of diffuse and specular is a fixed warm white; the diffuse colour is scaled but
// never clamped.
Material3ds texturedMaterial(const std::string& name, const std::string& key, Colour3 diffuse, int shininess,
                             int strength) {
    Material3ds material;
    material.name = name;
    // Every light adds its colour as ambient light too, so a small share keeps the shading.
    material.ambient = {diffuse.r * 0.12f, diffuse.g * 0.12f, diffuse.b * 0.12f};
    material.diffuse = diffuse;
    material.specular = {1, 0.95f, 0.85f};
    material.shininess = shininess;
    material.shininessStrength = strength;
    material.textureMap = Map3ds{key};
    return material;
}
