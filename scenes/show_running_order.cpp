// The show's running order as one table.
#include "scenes/show_running_order.h"

#include "assets/texture_bank.h"
#include "scenes/city_scene.h"
#include "scenes/credits_scene.h"
#include "scenes/end_scene.h"
#include "scenes/fog_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/sprite_overlay.h"
#include "scenes/stairs_scene.h"
#include "scenes/street_scene.h"

namespace {

// Each list holds what is called at that point. Marks and states given no entry here keep
// RunningOrder's defaults.
RunningOrder makeShowRunningOrder() {
    RunningOrder order;
    // After the progress marks 9, 18, 27, 36, 45, 54, 63, 72, 81 and 90.
    order.afterMark[0] = {prepareSceneTextures, IntroScene::buildLogoGrid};
    order.afterMark[1] = {StairsScene::prepare};
    order.afterMark[2] = {SpriteOverlay::prepare};
    order.afterMark[3] = {CityScene::prepare};
    order.afterMark[4] = {CreditsScene::prepare};
    order.afterMark[6] = {StreetScene::prepare};
    order.afterMark[7] = {FogScene::prepare};
    order.afterMark[8] = {EndScene::prepare};

    order.draws[0] = {IntroScene::render};
    // State 1 runs the intro first and the sprite overlay after it, so the overlay's pictures are
    // added over the intro's frame.
    order.draws[1] = {IntroScene::render, SpriteOverlay::render};
    order.draws[2] = {StairsScene::render};
    order.draws[3] = {CityScene::render};
    order.draws[4] = {CreditsScene::render};
    order.draws[5] = {StreetScene::render};
    order.draws[6] = {FogScene::render};
    order.draws[7] = {EndScene::render};

    // In running order, so that what a later scene set wins as it did.
    order.afterContextRestored = {StairsScene::restoreGlState, CityScene::restoreGlState,
                                  CreditsScene::restoreGlState, StreetScene::restoreGlState,
                                  FogScene::restoreGlState};

    // The intro's grid is freed first, then the scenes' own releases run in running order.
    order.releases = {IntroScene::releaseLogoGrid, StairsScene::release, CityScene::release,
                      CreditsScene::release,       StreetScene::release, FogScene::release};
    return order;
}

}  // namespace

const RunningOrder& showRunningOrder() {
    // This is a function-local static, so the table is built on the first call and every later
    // call returns that same table.
    static const RunningOrder order = makeShowRunningOrder();
    return order;
}
