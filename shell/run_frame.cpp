// One frame of the show, driven by the timeline.
#include <GL/gl.h>

#include "platform/audio.h"
#include "scenes/city_scene.h"
#include "scenes/credits_scene.h"
#include "scenes/end_scene.h"
#include "scenes/fog_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/sprite_overlay.h"
#include "scenes/stairs_scene.h"
#include "scenes/street_scene.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"
#include "shell/timeline.h"

namespace {

void drawScene(SceneState state) {
    if (state < 2) IntroScene::render();
    switch (state) {
        case 1: SpriteOverlay::render(); break;
        case 2: StairsScene::render(); break;
        case 3: CityScene::render(); break;
        case 4: CreditsScene::render(); break;
        case 5: StreetScene::render(); break;
        case 6: FogScene::render(); break;
        case 7: EndScene::render(); break;
        default: break;
    }
}

}  // namespace

bool runFrame() {
    Timeline& line = timeline();
    FrameClock& clock = frameClock();
    Show& current = show();

    if (current.options.sound && !line.musicStarted &&
        clock.elapsedMs() >= Timeline::kMusicStartMs) {
        platform::audio::setVolume(line.volume);
        current.music.play();
        line.musicStarted = true;
    }
    clock.tick();

    if (line.state == 6)
        glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    drawScene(line.state);
    Overlay2D::drawLetterbox();
    line.advance(clock.elapsedMs());
    glFlush();

    // Handed over on every frame of the fade, with or without sound.
    if (line.fade(clock.elapsedMs(), clock.frameStep())) platform::audio::setVolume(line.volume);

    return clock.elapsedMs() < Timeline::kEndMs;
}
