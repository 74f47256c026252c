// Loading, playing and freeing a scene's .3ds scene.
#include "scenes/show_mesh.h"

MeshScene* loadShowMesh(const char* path) {
    MeshScene* scene = MeshScene::create();
    // If no scene can be made at all, nullptr comes back; playShowMesh and releaseShowMesh both
    // take that as an empty scene.
    if (!scene) return nullptr;
    scene->setOptions(3);
    scene->load(path);
    scene->frame = 0.0f;
    return scene;
}

SceneError playShowMesh(MeshScene* scene, float frame, int cameraIndex, float extraTransparency,
                        unsigned char blendOver) {
    // A missing scene draws nothing and reports NoCamera, the same result as a scene without a
    // camera.
    if (!scene) return SceneError::NoCamera;
    scene->frame = frame;
    scene->update();
    return scene->render(cameraIndex, extraTransparency, blendOver);
}

void releaseShowMesh(MeshScene*& scene) {
    if (scene) scene->destroy();
    // Set to null so that a second release does nothing.
    scene = nullptr;
}
