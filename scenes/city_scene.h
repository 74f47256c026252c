// The city scene (state 3): skyline, map, threads and ring symbols.
#pragma once

namespace CityScene {

void prepare();  // makes its point buffer and quadric while loading
void render();  // draws one frame in state 3
void release();  // frees them at exit

}  // namespace CityScene
