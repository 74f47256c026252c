// The street scene (state 5): the star mesh scene over a street and a poem.
#pragma once

namespace StreetScene {

void prepare();  // loads its mesh scene while loading
void render();  // draws one frame in state 5
void release();  // frees its mesh scene at exit

}  // namespace StreetScene
