// The credits scene (state 4): not drawn yet; each operation is an empty step in its place.
#include "scenes/credits_scene.h"

namespace CreditsScene {

void prepare() {}
void render() {}
void release() {}

}  // namespace CreditsScene
