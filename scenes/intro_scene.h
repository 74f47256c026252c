// The intro (states 0 and 1): map, noise, symbols, scroller, flare swarm, lines and the folding logo.
#pragma once

namespace IntroScene {

void buildLogoGrid();  // builds the logo's vertex grid while loading
void render();  // draws one frame in states 0 and 1
void releaseLogoGrid();  // frees the grid at exit

}  // namespace IntroScene
