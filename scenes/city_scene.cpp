// The city scene (state 3): not drawn yet; each operation is an empty step in its place.
#include "scenes/city_scene.h"

namespace CityScene {

void prepare() {}
void render() {}
void release() {}

}  // namespace CityScene
