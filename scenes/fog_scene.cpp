// The fog scene (state 6): not drawn yet; each operation is an empty step in its place.
#include "scenes/fog_scene.h"

namespace FogScene {

void prepare() {}
void render() {}
void release() {}

}  // namespace FogScene
