// MeshScene's life cycle and its object look-ups.
#include "scene3d/mesh_scene.h"

#include <GL/gl.h>

#include <new>

MeshScene::~MeshScene() { clear(); }

MeshScene* MeshScene::create() { return new (std::nothrow) MeshScene; }

// The scene must come from create; the caller's pointer dangles afterwards, and the result is
// always Ok.
SceneError MeshScene::destroy() {
    delete this;
    return SceneError::Ok;
}

void MeshScene::clear() {
    freeObjects(objects);
    freeNodes(nodes);
}

SceneError MeshScene::setOptions(int optionWord) {
    frameStart = frameEnd = frame = 0;
    options = optionWord;
    return SceneError::Ok;
}

ObjectEntry* MeshScene::firstOfKind(int mask) const {
    for (ObjectEntry* entry = objects.first; entry; entry = entry->next) {
        if (kindMask(entry->kind) & mask) return entry;
    }
    return nullptr;
}

ObjectEntry* MeshScene::nextOfKind(int mask, const ObjectEntry* current) const {
    if (!current) return nullptr;
    // The walk starts after current, so firstOfKind followed by repeated nextOfKind visits each
    // match once.
    for (ObjectEntry* entry = current->next; entry; entry = entry->next) {
        if (kindMask(entry->kind) & mask) return entry;
    }
    return nullptr;
}

ObjectEntry* MeshScene::nthOfKind(int mask, int index) const {
    if (index < 0) return nullptr;
    ObjectEntry* entry = firstOfKind(mask);
    // Linear in the position; running off the list stops the loop with null.
    for (int i = 0; i < index && entry; ++i) entry = nextOfKind(mask, entry);
    return entry;
}

Light* MeshScene::light(int index) const {
    ObjectEntry* entry = nthOfKind(kindMask(ObjectKind::Light), index);
    return entry ? entry->light() : nullptr;
}

void MeshScene::enableLight(int index) const {
    // The index counts lights only, so the n-th light of the list maps to GL_LIGHTn; OpenGL
    // guarantees eight lights, GL_LIGHT0 to GL_LIGHT7.
    if (index < 0 || index > 7 || !light(index)) return;
    glEnable(static_cast<GLenum>(GL_LIGHT0 + index));
}

ObjectEntry* MeshScene::findObject(const std::string& name) const {
    for (ObjectEntry* entry = objects.first; entry; entry = entry->next) {
        // Exact, case-sensitive comparison across all kinds; linear in the list, and the first
        // match wins.
        if (entry->record->name == name) return entry;
    }
    return nullptr;
}
