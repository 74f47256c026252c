// Shows the setup dialog as the driver does and prints, for each showing, the options that
// come back on one line of stdout. Used by the keyboard test. Usage: setup_dialog_probe [showings]
#include <cstdio>
#include <cstdlib>

#include "shell/setup_dialog.h"

int main(int argc, char** argv) {
    const int showings = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int i = 0; i < showings; ++i) {
        SetupOptions options;
        const bool launched = SetupDialog::run(options);
        std::printf("launched=%d width=%d height=%d colourBits=%d fullscreen=%d vsync=%d "
                    "sound=%d gamma=%.6g gammaMap128=%.6f\n",
                    launched, options.width, options.height, options.colourBits,
                    options.fullscreen, options.vsync, options.sound, options.gamma,
                    options.gammaMap[128]);
        std::fflush(stdout);
        if (!launched) break;
    }
    return 0;
}
