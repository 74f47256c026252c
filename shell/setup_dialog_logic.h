// The setup dialog's procedure as a plain object: what it does on the init message and on
// each command, and how its state becomes SetupOptions with the gamma maps. The platform
// layer only feeds it messages; tests feed it with a fake set of controls.
#pragma once

#include "platform/platform.h"
#include "shell/setup_options.h"

namespace SetupDialog {

// Control ids of the dialog template (resources/setup_dialog.ui names its controls so).
enum ControlId : int {
    CancelCommand = platform::dialogCancelId,  // Escape or the close box
    Mode320Button = 1000,
    Mode640Button = 1001,
    Mode800Button = 1002,
    Mode1024Button = 1003,
    LaunchButton = 1004,
    QuitButton = 1005,
    WindowedBox = 1009,
    VSyncBox = 1010,
    NoSoundBox = 1011,
    Force16Box = 1013,
    GammaEdit = 1026,
};

// The dialog's state while it is open. `quit` is never cleared: quitting ends the program.
struct DialogState {
    bool mode320 = false;
    bool mode640 = false;
    bool mode800 = false;
    bool mode1024 = false;
    bool force16 = false;
    bool windowed = false;
    bool vsyncOff = false;
    bool noSound = false;
    char gammaText[4] = {};  // the first 3 bytes of the Gamma box
    bool quit = false;
};

// Clears the mode and check-box flags at the start of every showing.
void resetState(DialogState& state);

// The dialog procedure: keeps `state` up to date from the controls it is given.
class Procedure final : public platform::DialogProcedure {
public:
    explicit Procedure(DialogState& state) : state_(state) {}
    bool onInit(platform::DialogControls& controls) override;
    bool onCommand(platform::DialogControls& controls, int controlId) override;

private:
    void readControls(platform::DialogControls& controls);
    void selectMode(int controlId);
    DialogState& state_;
};

// The decimal number at the start of `text` (leading white space, optional sign, digits,
// a decimal point, an exponent), read the same in every locale; 0 when there is none.
double readDecimal(const char* text);

// Gamma from the box's text (1.0 when it reads as 0) and both 256-entry maps.
void computeGammaMaps(const char* gammaText, SetupOptions& options);

// Computes the maps, then, unless the viewer quit, the mode and flags. False after a quit.
bool finish(const DialogState& state, SetupOptions& options);

}  // namespace SetupDialog
