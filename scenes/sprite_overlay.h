// The flare and sprite overlay drawn over the intro in state 1.
#pragma once

namespace SpriteOverlay {

void prepare();  // chooses the sprites' random paths while loading
void render();  // draws one frame in state 1, after the intro

}  // namespace SpriteOverlay
