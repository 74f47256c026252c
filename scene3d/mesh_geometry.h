// What the loader derives from a mesh's vertices and faces: sound face indices, the
// bounding box, face and vertex normals, and the interleaved array the renderer draws.
#pragma once

#include "scene3d/scene_records.h"

// Drops the faces that name a vertex past the vertex list, so that every face index
// of a loaded mesh is valid.
void dropBrokenFaces(Mesh& mesh);

// The box (boxMin, boxMax and the eight corners) from the vertex positions, made when
// the mesh has none yet; a mesh without vertices keeps its box, or none.
void computeBounds(Mesh& mesh);

// Unit face normals, and for each vertex the normalized average of the normals of the
// faces that use it ((0, 0, 0) when none does). Linear in faces plus vertices.
void computeNormals(Mesh& mesh);

// Fills vertexArray: for each face its vertices a, b, c as u, v, normal, position.
void buildVertexArray(Mesh& mesh);
constexpr int kVertexArrayFloatsPerFace = 3 * 8;
