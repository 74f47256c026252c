// Loading a scene: file type, the two passes over the file and what drawing needs
// afterwards (the transparency option, vertex arrays, the texture bank).
#include "scene3d/scene_loader.h"

#include <cstdio>
#include <strings.h>
#include <vector>

#include "assets/texture_bank.h"
#include "platform/platform.h"
#include "scene3d/chunk_reader.h"
#include "scene3d/mesh_geometry.h"
#include "scene3d/mesh_scene.h"

namespace {

using FileReader = SceneError (*)(const std::uint8_t*, std::size_t, MeshScene&);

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

SceneError readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(platform::resolvePath(path).c_str(), "rb");
    if (!file) return SceneError::OpenFailed;
    std::uint8_t block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? SceneError::ReadFailed : SceneError::Ok;
}

void clearScene(MeshScene& scene) {
    scene.frameStart = scene.frameEnd = scene.frame = 0;
    scene.clear();
}

SceneError editorPass(const FileFormat& format, const std::uint8_t* data, std::size_t size, MeshScene& scene) {
    SceneError result = format.readEditor(data, size, scene);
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
    return SceneError::Ok;
}

SceneError keyframerPass(const FileFormat& format, const std::uint8_t* data, std::size_t size, MeshScene& scene) {
    SceneError result = format.readKeyframer(data, size, scene);
    if (result != SceneError::Ok) {
        freeNodes(scene.nodes);
        return result;
    }
    scene.update();
    return SceneError::Ok;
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

}  // namespace

SceneError loadEditor(const std::string& path, MeshScene& scene) {
    const FileFormat* format = formatOf(path);
    if (!format) return SceneError::BadFileType;
    clearScene(scene);
    std::vector<std::uint8_t> bytes;
    SceneError result = readWholeFile(path, bytes);
    if (result != SceneError::Ok) return result;
    return editorPass(*format, bytes.data(), bytes.size(), scene);
}

SceneError loadKeyframer(const std::string& path, MeshScene& scene) {
    if (!scene.objects.first) return SceneError::NotLoaded;
    const FileFormat* format = formatOf(path);
    if (!format) return SceneError::BadFileType;
    std::vector<std::uint8_t> bytes;
    SceneError result = readWholeFile(path, bytes);
    if (result != SceneError::Ok) return result;
    return keyframerPass(*format, bytes.data(), bytes.size(), scene);
}

SceneError MeshScene::load(const std::string& path) {
    SceneError result = loadEditor(path, *this);
    if (result != SceneError::Ok) return result;
    result = loadKeyframer(path, *this);
    if (result != SceneError::Ok) return result;
    return finishLoad(*this);
}

SceneError MeshScene::loadFromMemory(const std::uint8_t* data, std::size_t size) {
    const FileFormat& format = kFormats[0];
    clearScene(*this);
    SceneError result = editorPass(format, data, size, *this);
    if (result != SceneError::Ok) return result;
    if (!objects.first) return SceneError::NotLoaded;
    result = keyframerPass(format, data, size, *this);
    if (result != SceneError::Ok) return result;
    return finishLoad(*this);
}
