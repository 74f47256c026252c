// The flare and sprite overlay drawn over the intro in state 1: not drawn yet; each operation is an empty step in its place.
#include "scenes/sprite_overlay.h"

namespace SpriteOverlay {

void prepare() {}
void render() {}

}  // namespace SpriteOverlay
