// The stairs scene (state 2): two mesh scenes and a band of notes.
#pragma once

namespace StairsScene {

void prepare();  // loads its mesh scenes while loading
void render();  // draws one frame in state 2
void release();  // frees its mesh scenes at exit

}  // namespace StairsScene
