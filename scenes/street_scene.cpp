// The street scene (state 5): not drawn yet; each operation is an empty step in its place.
#include "scenes/street_scene.h"

namespace StreetScene {

void prepare() {}
void render() {}
void release() {}

}  // namespace StreetScene
