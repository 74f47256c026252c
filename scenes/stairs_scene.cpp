// The stairs scene (state 2): not drawn yet; each operation is an empty step in its place.
#include "scenes/stairs_scene.h"

namespace StairsScene {

void prepare() {}
void render() {}
void release() {}

}  // namespace StairsScene
