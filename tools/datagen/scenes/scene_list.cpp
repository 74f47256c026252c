// The scene files of DATA and their builders.
#include "tools/datagen/scenes/scenes.h"

const std::vector<SceneFile>& showScenes() {
    static const std::vector<SceneFile> scenes = {
        {"treppe.3ds", buildStairsScene},
        {"objekt.3ds", buildObjectScene},
        {"stern.3ds", buildStarScene},
        {"g.3ds", buildFogScene},
    };
    return scenes;
}
