// The setup dialog: shows the choices modally and fills SetupOptions.
#pragma once

#include "shell/setup_options.h"

namespace SetupDialog {

// Resets the dialog state, shows the dialog, computes the gamma maps (whether the viewer
// launched or quit) and fills `options`. False when the viewer quit.
bool run(SetupOptions& options);

}  // namespace SetupDialog
