// Stand-in until the real dialog lands: launches with the defaults.
#include "shell/setup_dialog.h"

#include <cmath>

namespace SetupDialog {

bool run(SetupOptions& options) {
    options = SetupOptions{};
    for (int i = 0; i < 256; ++i) {
        double x = i * (1.0 / 255.0);
        options.gammaMap[i] = static_cast<float>(std::pow(x, 1.0f));
        options.alphaMap[i] = static_cast<float>(x);
    }
    return true;
}

}  // namespace SetupDialog
