// The end scene (state 7): not drawn yet; each operation is an empty step in its place.
#include "scenes/end_scene.h"

namespace EndScene {

void prepare() {}
void render() {}

}  // namespace EndScene
