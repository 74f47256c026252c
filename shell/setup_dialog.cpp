// Runs the setup dialog: resets its state, shows it through the platform layer and turns
// the result into SetupOptions.
#include "shell/setup_dialog.h"

#include "platform/platform.h"
#include "shell/setup_dialog_logic.h"

namespace SetupDialog {
namespace {

// One state for the process, as the quit flag outlives a showing.
DialogState dialogState;

}  // namespace

bool run(SetupOptions& options) {
    resetState(dialogState);
    Procedure procedure(dialogState);
    // A dialog that cannot be shown at all (no display) counts as the viewer quitting,
    // rather than launching with no mode chosen.
    if (platform::runSetupDialog(procedure) < 0) dialogState.quit = true;
    return finish(dialogState, options);
}

}  // namespace SetupDialog
