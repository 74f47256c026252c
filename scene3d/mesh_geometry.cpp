// Bounding boxes, normals and vertex arrays of loaded meshes.
#include "scene3d/mesh_geometry.h"

#include <algorithm>
#include <memory>

void dropBrokenFaces(Mesh& mesh) {
    // Indices are checked against the vertex count as loaded; surviving faces keep their order,
    // and both counts are rewritten from the vectors afterwards.
    const int count = static_cast<int>(mesh.vertices.size());
    auto broken = [count](const Face& f) {
        return f.a < 0 || f.a >= count || f.b < 0 || f.b >= count || f.c < 0 || f.c >= count;
    };
    mesh.faces.erase(std::remove_if(mesh.faces.begin(), mesh.faces.end(), broken), mesh.faces.end());
    mesh.faceCount = static_cast<int>(mesh.faces.size());
    mesh.vertexCount = count;
}

void computeBounds(Mesh& mesh) {
    if (mesh.vertices.empty()) return;
    // Seeding with the first vertex needs the non-empty check above.
    Vec3 lo = mesh.vertices[0].position, hi = lo;
    for (const Vertex& vertex : mesh.vertices) {
        const Vec3& p = vertex.position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (!mesh.box) mesh.box = std::make_unique<MeshBox>();
    MeshBox& box = *mesh.box;
    box.boxMin = lo;
    box.boxMax = hi;
    // The first four corners lie at x = lo, the last four at x = hi, each group going (hi y, lo
    // z), (hi y, hi z), (lo y, hi z), (lo y, lo z).
    const Vec3 corners[8] = {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
                             {lo.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z},
                             {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}};
    std::copy(std::begin(corners), std::end(corners), box.corners);
}

void computeNormals(Mesh& mesh) {
    std::vector<Vertex>& v = mesh.vertices;
    for (Face& face : mesh.faces) {
        // Indices are used unchecked, so every face must already be within the vertex list, as
        // dropBrokenFaces leaves it.
        const Vec3 p0 = v[face.a].position, p1 = v[face.b].position, p2 = v[face.c].position;
        // For the face (0,0,0), (1,0,0), (0,1,0) the cross product is (0, 0, 1) and the normal (0,
        // 0, −1); a degenerate face gets a zero normal, which normalize leaves zero.
        face.normal = negate(normalize(cross(subtract(p0, p1), subtract(p1, p2))));
    }
    // Sums in face order per vertex, as a search of every face for each vertex would
    // add them; a face that names a vertex twice counts once.
    std::vector<Vec3> sums(v.size());
    std::vector<int> counts(v.size(), 0);
    for (const Face& face : mesh.faces) {
        const int corners[3] = {face.a, face.b, face.c};
        for (int i = 0; i < 3; ++i) {
            const int index = corners[i];
            // Face (4, 4, 7) adds to vertex 4 once and to 7 once: b is skipped when it equals a, c
            // when it equals a or b.
            if ((i > 0 && index == corners[0]) || (i == 2 && index == corners[1])) continue;
            sums[static_cast<std::size_t>(index)] = add(sums[static_cast<std::size_t>(index)], face.normal);
            ++counts[static_cast<std::size_t>(index)];
        }
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (counts[i] == 0) {
            v[i].normal = {0, 0, 0};
            continue;
        }
        const float n = static_cast<float>(counts[i]);
        // Averaging first does not change the direction; normals that cancel to zero stay zero
        // through normalize.
        v[i].normal = normalize(Vec3{sums[i].x / n, sums[i].y / n, sums[i].z / n});
    }
}

void buildVertexArray(Mesh& mesh) {
    mesh.vertexArray.clear();
    // Each face contributes three vertices of eight floats.
    mesh.vertexArray.reserve(mesh.faces.size() * kVertexArrayFloatsPerFace);
    for (const Face& face : mesh.faces) {
        for (int index : {face.a, face.b, face.c}) {
            const Vertex& vertex = mesh.vertices[static_cast<std::size_t>(index)];
            const float values[8] = {vertex.u,          vertex.v,          vertex.normal.x, vertex.normal.y,
                                     vertex.normal.z,   vertex.position.x, vertex.position.y,
                                     vertex.position.z};
            mesh.vertexArray.insert(mesh.vertexArray.end(), std::begin(values), std::end(values));
        }
    }
}
