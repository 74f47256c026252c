// The fog scene (state 6): a mesh scene in grey fog.
#pragma once

namespace FogScene {

void prepare();  // loads its mesh scene while loading
void render();  // draws one frame in state 6
void release();  // frees its mesh scene at exit

}  // namespace FogScene
