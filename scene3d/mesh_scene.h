// A loaded .3ds scene: its objects and keyframer nodes, the keyframe time the owning
// scene writes, and the operations the show calls on it (load, update, render).
//
// Typical use:
//   MeshScene* scene = MeshScene::create();
//   scene->setOptions(3);
//   scene->load("DATA\\treppe.3ds");
//   ...each frame: scene->frame += rate * step; scene->update(); scene->render(0, 0, 1);
//   scene->destroy();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene3d/scene_records.h"

struct TextureBank;

// Option word bits.
constexpr int optionNormals = 2;        // compute vertex normals while loading
constexpr int optionTransparent = 0x80; // set by the loader: some mesh is transparent

struct MeshScene {
    float frameStart = 0;
    float frameEnd = 0;
    float frame = 0;
    ObjectList objects;
    NodeList nodes;
    int options = 0;
    TextureBank* textureBank = nullptr;  // not owned

    MeshScene() = default;
    MeshScene(const MeshScene&) = delete;
    MeshScene& operator=(const MeshScene&) = delete;
    ~MeshScene();

    // A new empty scene, or null when memory runs out.
    static MeshScene* create();
    // Frees everything the scene owns and the scene itself (made by create).
    SceneError destroy();

    // Zeroes the frame range and frame and stores the option word.
    SceneError setOptions(int optionWord);
    // Reads a .3ds file; Windows-style relative paths ("DATA\\g.3ds") are accepted.
    SceneError load(const std::string& path);
    // The same from the bytes of a file (the name's extension is not checked).
    SceneError loadFromMemory(const std::uint8_t* data, std::size_t size);
    // Evaluates every track at `frame`.
    SceneError update();
    // Draws through camera `cameraIndex` (in file order). The blend function of the
    // transparent pass is (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) when blendOver is non-zero,
    // else additive (SRC_ALPHA, ONE).
    SceneError render(int cameraIndex, float extraTransparency, unsigned char blendOver);

    // Object look-ups; null when there is none.
    ObjectEntry* firstOfKind(int mask) const;
    ObjectEntry* nextOfKind(int mask, const ObjectEntry* current) const;
    // The object numbered `index` (from 0, in list order) among those whose kind is in
    // the mask; null for a negative index or one past the last.
    ObjectEntry* nthOfKind(int mask, int index) const;
    Light* light(int index) const;
    // Enables GL_LIGHT0 + index when 0 <= index <= 7 and the scene has that light.
    void enableLight(int index) const;
    // The first object of any kind whose name is exactly `name`.
    ObjectEntry* findObject(const std::string& name) const;

    // Frees both lists (objects first) and leaves the scene empty.
    void clear();
};
