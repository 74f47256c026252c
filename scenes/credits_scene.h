// The credits scene (state 4): a spinning surface and the credits.
#pragma once

namespace CreditsScene {

void prepare();  // builds its vertex grid while loading
void render();  // draws one frame in state 4
void release();  // frees the grid at exit

}  // namespace CreditsScene
