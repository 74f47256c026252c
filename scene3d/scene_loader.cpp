// Loading a scene: file type, the two passes over the file and what drawing needs
// afterwards (the transparency option, vertex arrays, the texture bank).

#include <strings.h>

#include <new>
#include <vector>

#include "assets/texture_bank.h"
#include "platform/platform.h"
#include "scene3d/chunk_reader.h"
#include "scene3d/mesh_geometry.h"
#include "scene3d/mesh_scene.h"

namespace {

using FileReader = SceneError (*)(const std::uint8_t*, std::size_t, MeshScene&, LoadBudget&);

struct FileFormat {
    const char* extension;
    FileReader readEditor;
    FileReader readKeyframer;
};

const FileFormat kFormats[] = {{"3DS", readEditorFile, readKeyframerFile}};

const FileFormat* formatOf(const std::string& path) {
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string extension = path.substr(dot + 1);
    for (const FileFormat& format : kFormats) {
        if (strcasecmp(extension.c_str(), format.extension) == 0) return &format;
    }
    return nullptr;
}

SceneError readSceneFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    switch (platform::readWholeFile(platform::resolvePath(path), bytes)) {
        case platform::FileRead::OpenFailed: return SceneError::OpenFailed;
        case platform::FileRead::ReadFailed: return SceneError::ReadFailed;
        default: return SceneError::Ok;
    }
}

void clearScene(MeshScene& scene) {
    scene.frameStart = scene.frameEnd = scene.frame = 0;
    scene.clear();
}

bool isDrawable(const Mesh* mesh) { return mesh && !(mesh->flags & MeshDummy); }

SceneError finishLoad(MeshScene& scene) {
    for (ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
        Mesh* mesh = entry->mesh();
        if (!isDrawable(mesh)) continue;
        const Material* material = mesh->faces.empty() ? nullptr : mesh->faces[0].material;
        if (material && material->transparency > 0) scene.options |= optionTransparent;
        buildVertexArray(*mesh);
    }
    scene.textureBank = &textureBank();
    return SceneError::Ok;
}

// The editor pass builds the object list and derives the meshes' faces, bounds and
// normals; the keyframer pass, run only when there are objects, binds the nodes to
// them and evaluates them at frame 0; then what drawing needs is prepared. A failed
// pass frees the list it was building. An allocation that fails gives NoMemory and is
// handled like any failure of the pass it happened in (a failure after both passes
// frees the nodes, so nothing half-prepared is drawn); so is a file whose records would
// hold more than the load's budget.
SceneError readPasses(const FileFormat& format, const std::uint8_t* data, std::size_t size, MeshScene& scene) {
    bool editorDone = false;
    LoadBudget budget(size);
    try {
        SceneError result = format.readEditor(data, size, scene, budget);
        if (result != SceneError::Ok) {
            freeObjects(scene.objects);
            return result;
        }
        for (ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) {
            Mesh* mesh = entry->mesh();
            if (!mesh) continue;
            dropBrokenFaces(*mesh);
            computeBounds(*mesh);
            if (scene.options & optionNormals) computeNormals(*mesh);
        }
        editorDone = true;
        if (!scene.objects.first) return SceneError::NotLoaded;
        result = format.readKeyframer(data, size, scene, budget);
        if (result != SceneError::Ok) {
            freeNodes(scene.nodes);
            return result;
        }
        scene.update();
        return finishLoad(scene);
    } catch (const std::bad_alloc&) {
        if (editorDone)
            freeNodes(scene.nodes);
        else
            freeObjects(scene.objects);
        return SceneError::NoMemory;
    }
}

}  // namespace

SceneError MeshScene::load(const std::string& path) {
    try {
        const FileFormat* format = formatOf(path);
        if (!format) return SceneError::BadFileType;
        clearScene(*this);
        std::vector<std::uint8_t> bytes;
        SceneError result = readSceneFile(path, bytes);
        if (result != SceneError::Ok) return result;
        return readPasses(*format, bytes.data(), bytes.size(), *this);
    } catch (const std::bad_alloc&) {
        return SceneError::NoMemory;  // the path's or the file's bytes could not be held
    }
}

SceneError MeshScene::loadFromMemory(const std::uint8_t* data, std::size_t size) {
    clearScene(*this);
    return readPasses(kFormats[0], data, size, *this);
}
