// The end scene (state 7): the wave, the portrait, the closing line and the greetings.
#pragma once

namespace EndScene {

void prepare();  // sets its start values while loading
void render();  // draws one frame in state 7

}  // namespace EndScene
