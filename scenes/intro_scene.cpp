// The intro (states 0 and 1): not drawn yet; each operation is an empty step in its place.
#include "scenes/intro_scene.h"

namespace IntroScene {

void buildLogoGrid() {}
void render() {}
void releaseLogoGrid() {}

}  // namespace IntroScene
