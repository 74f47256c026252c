// Geometry for the .3ds scenes, built in the show's own space (y up, the eye looking
// along -z) and turned into the writer's records at the end.
//
// The show's projection mirrors left and right, and the engine takes its normals from
// the winding, so every face is emitted clockwise as seen from the side that shows;
// callers give quads and triangles counter-clockwise as seen from that side.
#pragma once

#include "tools/writers/scene_3ds_writer.h"

#include <string>
#include <vector>

constexpr float kPi = 3.14159265f;

struct Vec {
    float x = 0, y = 0, z = 0;
};

Vec operator+(Vec a, Vec b);
Vec operator-(Vec a, Vec b);
Vec operator*(Vec a, float k);
Vec cross(Vec a, Vec b);
float length(Vec a);
Vec normalised(Vec a);

struct MeshData {
    std::vector<Vec> vertices;
    std::vector<Uv3ds> uvs;
    std::vector<Face3ds> faces;
};

// One triangle or quad with its own vertices (flat normals), corners counter-clockwise
// as seen from the side that shows.
void addTriangle(MeshData& mesh, Vec a, Vec b, Vec c, Uv3ds ua, Uv3ds ub, Uv3ds uc);
void addQuad(MeshData& mesh, Vec a, Vec b, Vec c, Vec d, Uv3ds ua = {0, 1}, Uv3ds ub = {1, 1},
             Uv3ds uc = {1, 0}, Uv3ds ud = {0, 0});
// An axis-aligned box seen from outside; every face maps the picture once, or repeats
// it every `tile` units when tile > 0.
void addBox(MeshData& mesh, Vec low, Vec high, float tile = 0);
// A tube around the y axis between two heights, shared vertices (smooth normals),
// seen from outside or from inside.
void addTube(MeshData& mesh, float radius, float bottom, float top, int sides, int rows,
             bool inside, float uRepeat, float vRepeat);
// A ring with a square cross-section around the y axis (the gimbal rings).
void addRing(MeshData& mesh, float radius, float thickness, int sides);
// A sphere, shared vertices.
void addSphere(MeshData& mesh, Vec centre, float radius, int slices, int stacks);

// The writer's record: vertices in the file's frame, one face group for the material.
Mesh3ds toMesh3ds(const std::string& name, const MeshData& mesh, const std::string& material);
// A point of the show's space in the file's frame.
Float3 fileVec(Vec v);
// A relative rotation key about an axis of the show's space.
RotationKey3ds turn(int frame, float angle, Vec axis);
// A position, scale or colour key of the show's space.
VectorKey3ds at(int frame, Vec v, KeyParams3ds params = {});

// A material that takes its colour from a texture bank key.
Material3ds texturedMaterial(const std::string& name, const std::string& key, Colour3 diffuse,
                             int shininess, int strength);
