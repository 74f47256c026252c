// Start-up, main loop and shutdown of the show, in the order the show depends on.
#include "shell/driver.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/demo_script.h"
#include "assets/texture_bank.h"
#include "platform/platform.h"
#include "shell/frame_clock.h"
#include "shell/gl_extensions.h"
#include "shell/loading_screen.h"
#include "shell/render_window.h"
#include "shell/running_order.h"
#include "shell/setup_dialog.h"
#include "shell/timeline.h"

namespace {

// The window title given to every create attempt in the setup loop below.
const char* const kWindowTitle = "Vantle";

// Setup dialog and render window until a window exists.
StartUpResult openWindow(const DriverConfig& config) {
    Show& current = show();
    RenderWindow& window = renderWindow();
    // These come from the config and are set once, before the loop, so every create attempt after
    // a dialog uses the same hidden flag and output size.
    window.hidden = config.hiddenWindow;
    window.outputWidth = config.outputWidth;
    window.outputHeight = config.outputHeight;
    // Each turn runs the dialog (the config's seam when set, else the real one), which may change
    // the options, then tries the window with them; a failed window brings the dialog back, or
    // ends with WindowFailed when dialogAfterWindowFailure is false.
    for (;;) {
        bool launched = config.setupDialog ? config.setupDialog(current.options)
                                           : SetupDialog::run(current.options);
        if (!launched) return StartUpResult::DialogQuit;
        const SetupOptions& o = current.options;
        if (window.create(kWindowTitle, o.width, o.height, o.colourBits, o.fullscreen, o))
            return StartUpResult::Ready;
        if (!config.dialogAfterWindowFailure) return StartUpResult::WindowFailed;
    }
}

// The progress marks with the running order's preparation steps after each, then the
// music; no window messages are processed meanwhile.
void runLoadingSequence() {
    LoadingScreen& screen = loadingScreen();
    Show& current = show();
    const RunningOrder& order = currentRunningOrder();
    // Each mark is shown before the steps filed under it run, so the viewer sees that figure while
    // that work is done; the last figure, 100, follows the music.
    for (int mark = 0; mark < RunningOrder::kMarkCount; ++mark) {
        screen.show(RunningOrder::kMarks[mark]);
        for (SceneStep step : order.afterMark[mark]) step();
    }
    // The music is opened only with sound on; shutDown closes it under the same test.
    if (current.options.sound)
        current.music.open(current.musicFileName, renderWindow().handle(),
                           musicKindForName(current.musicFileName));
    screen.show(100);
}

}  // namespace

void remakeLostContext() {
    renderWindow().setUpRestoredContext(show().options);
    setShowProjection();
    setSceneLightModel();
    textureBank().uploadAgain();
    // The scenes' own steps come last, once the projection, light model and textures are back in
    // the new context.
    for (SceneStep step : currentRunningOrder().afterContextRestored) step();
}

void setShowProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Each figure passes through float first, so gluPerspective gets the single-precision values
    // of 73.74, -4/3 and 0.01, not the exact decimals.
    gluPerspective(static_cast<double>(73.74f), static_cast<double>(-4.0f / 3.0f),
                   static_cast<double>(0.01f), 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Show& show() {
    static Show instance;
    return instance;
}

StartUpResult startUp(const DriverConfig& config) {
    // A null order keeps the running order already in force.
    if (config.order) useRunningOrder(*config.order);
    StartUpResult opened = openWindow(config);
    if (opened != StartUpResult::Ready) return opened;

    GlExtensions& extensions = glExtensions();
    extensions.setSwapInterval(show().options.vsync ? 1 : 0);
    extensions.detectMultitexture();
    extensions.loadActiveTexture();

    // Reading the script fills musicFileName. On failure the window is destroyed here, the swap
    // interval first set back to 0 as shutDown does, because runShow skips shutDown for any result
    // but Ready.
    if (!DemoScript::read(show().musicFileName)) {
        extensions.setSwapInterval(0);
        renderWindow().destroy();
        platform::messageBox(" Error parsing script ! \n Demo is terminated.", "Oh my god!",
                             platform::BoxButtons::Ok, platform::BoxIcon::Error);
        return StartUpResult::ScriptRejected;
    }

    // The projection is set before the loading screen, whose figure is drawn with it.
    setShowProjection();
    loadingScreen().begin();
    runLoadingSequence();

    // The clock starts only after loading, and start resets the counter to 0, so loading time is
    // not show time.
    if (config.manualClock)
        frameClock().startManual();
    else
        frameClock().start();
    return StartUpResult::Ready;
}

int runMainLoop(const DriverConfig& config) {
    RenderWindow& window = renderWindow();
    FrameClock& clock = frameClock();
    int exitCode = 0;
    long frame = 0;
    // -1 means the last turn drew a frame, or none has run yet.
    int restingSinceMs = -1;  // show time when the loop last rested without drawing
    for (;;) {
        platform::Message message;
        if (platform::peekMessage(message)) {
            if (message.kind == platform::MessageKind::Quit) {
                exitCode = message.code;
                break;
            }
            if (message.kind == platform::MessageKind::ContextRestored)
                remakeLostContext();
            else
                window.handleMessage(message);
            // Going back to peek means every queued message is handled before a frame is drawn.
            continue;
        }
        if (window.contextLost() || window.unseen()) {
            // Nothing is drawn until the context is back or the window can be seen again; the
            // show's time and its music go on, so the first frame after it is drawn at the
            // time it is then, as after a long frame.
            const int now = clock.elapsedMs();
            if (window.escapePressed() || now >= Timeline::kEndMs) break;
            // Rests at show times 1000 then 1030 pass 30 ms; the first rest after drawing passes
            // 0.
            runMusicWithoutFrame(restingSinceMs < 0 ? 0 : now - restingSinceMs);
            restingSinceMs = now;
            platform::restBriefly(window.window);
            continue;
        }
        restingSinceMs = -1;
        if (config.manualClock && config.manualFrameMs) clock.advanceManual(config.manualFrameMs(frame));
        window.beginPicture();
        bool goesOn = runFrame();
        window.placePicture();
        // The frame is placed but not yet swapped when afterFrame sees it; a false makes it the
        // last frame, and the break below comes before swapBuffers.
        if (config.afterFrame && !config.afterFrame(frame)) goesOn = false;
        ++frame;
        if (!goesOn || window.escapePressed()) break;
        window.swapBuffers();
    }
    return exitCode;
}

void shutDown() {
    // The clock stops first; the scenes' releases run while the window and its context still
    // exist; the window goes last.
    frameClock().stop();
    loadingScreen().end();
    for (SceneStep step : currentRunningOrder().releases) step();
    if (show().options.sound) show().music.close();
    glExtensions().setSwapInterval(0);
    renderWindow().destroy();
}

int runShow(const DriverConfig& config) {
    StartUpResult started = startUp(config);
    // Any other start-up result gives exit code 0.
    if (started != StartUpResult::Ready) return 0;
    int exitCode = runMainLoop(config);
    shutDown();
    return exitCode;
}
