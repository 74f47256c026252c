// The setup dialog's procedure fed with scripted clicks and edits through fake controls,
// and the options and gamma maps it hands to the driver.
#include "shell/setup_dialog_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace SetupDialog;

// The controls as the viewer leaves them; records how the dialog ended.
struct FakeControls final : platform::DialogControls {
    // Ids absent from the map read as unchecked.
    std::map<int, bool> checked;
    // The only text this fake keeps. Every other id reads as empty, and writes to other ids are
    // dropped.
    std::string gammaText;
    bool ended = false;
    // Stays -1 until endDialog is called, so a showing that never ended can be told apart from one
    // that ended with 0.
    int endResult = -1;

    // Uses find rather than operator[], so reading an id never adds it to the map.
    bool isChecked(int id) const override {
        auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    void setChecked(int id, bool on) override { checked[id] = on; }
    std::string text(int id) const override { return id == GammaEdit ? gammaText : ""; }
    void setText(int id, const std::string& text) override {
        if (id == GammaEdit) gammaText = text;
    }
    void endDialog(int result) override {
        ended = true;
        endResult = result;
    }
};

// Relies on the mode button ids running without gaps from Mode320Button to Mode1024Button, as does
// the loop in perform.
bool isModeButton(int id) { return id >= Mode320Button && id <= Mode1024Button; }

// One thing the viewer does. "Quiet" changes reach the controls without a command, as a
// change that the next command has to pick up.
struct Action {
    // Click and Type change the control and then send its command. TickQuietly and TypeQuietly
    // only change the control.
    enum Kind { Click, Type, TickQuietly, TypeQuietly } kind;
    int id = 0;
    const char* text = "";
};

Action click(int id) { return {Action::Click, id}; }
// Both typing helpers always target GammaEdit.
Action type(const char* text) { return {Action::Type, GammaEdit, text}; }
Action tickQuietly(int id) { return {Action::TickQuietly, id}; }
Action typeQuietly(const char* text) { return {Action::TypeQuietly, GammaEdit, text}; }

// A whole showing: reset, init, the viewer's actions, then finish.
struct Showing {
    DialogState state;
    FakeControls controls;
    SetupOptions options;
    bool launched = false;

    // Runs the whole showing in the constructor, so each test only reads state, controls, options
    // and launched afterwards.
    explicit Showing(const std::vector<Action>& actions) {
        options.width = options.height = -1;  // shows whether `finish` filled them
        // Resetting first makes the showing start from the default flags, as a showing after a
        // failed window does.
        resetState(state);
        Procedure procedure(state);
        procedure.onInit(controls);
        for (const Action& action : actions) {
            // Actions after the dialog has ended are dropped, so a click after Launch or Quit
            // reaches no procedure.
            if (controls.ended) break;
            perform(procedure, action);
        }
        // finish runs even after a quit, which lets the quit test check that the maps were still
        // computed.
        launched = finish(state, options);
    }

    void perform(Procedure& procedure, const Action& action) {
        switch (action.kind) {
            case Action::Click:
                // A mode click checks only the clicked radio button and clears the other three,
                // before the procedure sees the command.
                if (isModeButton(action.id)) {
                    for (int id = Mode320Button; id <= Mode1024Button; ++id)
                        controls.checked[id] = id == action.id;
                } else if (action.id != LaunchButton && action.id != QuitButton &&
                           action.id != CancelCommand) {
                    // A checkbox click flips its box. Launch, Quit and Cancel are plain commands
                    // with no checked state to change.
                    controls.checked[action.id] = !controls.checked[action.id];
                }
                // The command follows the control change, so the procedure reads the new state.
                procedure.onCommand(controls, action.id);
                break;
            case Action::Type:
                controls.gammaText = action.text;
                procedure.onCommand(controls, GammaEdit);
                break;
            case Action::TickQuietly:
                // Only sets the box. On a mode button this leaves the other radio buttons as they
                // were.
                controls.checked[action.id] = true;
                break;
            case Action::TypeQuietly:
                controls.gammaText = action.text;
                break;
        }
    }
};

struct Expected {
    int width, height, colourBits;
    bool fullscreen, vsync, sound;
};

struct LaunchCase {
    const char* name;
    std::vector<Action> actions;
    Expected expected;
};

class SetupDialogLaunch : public testing::TestWithParam<LaunchCase> {};

TEST_P(SetupDialogLaunch, FillsTheOptionsShownAtTheLaunchClick) {
    const LaunchCase& c = GetParam();
    Showing showing(c.actions);
    ASSERT_TRUE(showing.launched);
    // Launch ends the dialog with LaunchButton as its result.
    EXPECT_TRUE(showing.controls.ended);
    EXPECT_EQ(showing.controls.endResult, LaunchButton);
    const SetupOptions& o = showing.options;
    EXPECT_EQ(o.width, c.expected.width);
    EXPECT_EQ(o.height, c.expected.height);
    EXPECT_EQ(o.colourBits, c.expected.colourBits);
    EXPECT_EQ(o.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(o.vsync, c.expected.vsync);
    EXPECT_EQ(o.sound, c.expected.sound);
}

// With no box ticked the options are 800 x 600 at 32 bits, fullscreen, vsync false and sound on.
// WindowedBox, VSyncBox and NoSoundBox flip fullscreen, vsync and sound, and Force16Box brings the
// depth to 16.
const Expected defaults{800, 600, 32, true, false, true};

// The Force16 cases tick the box both before and after the mode click, and both orders give 16
// bits at the chosen size.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDialogLaunch,
    testing::Values(
        LaunchCase{"NoChange", {click(LaunchButton)}, defaults},
        LaunchCase{"Force16In320", {click(Mode320Button), click(Force16Box), click(LaunchButton)},
                   {320, 240, 16, true, false, true}},
        LaunchCase{"Force16In640", {click(Mode640Button), click(Force16Box), click(LaunchButton)},
                   {640, 480, 16, true, false, true}},
        LaunchCase{"Force16In800", {click(Force16Box), click(Mode800Button), click(LaunchButton)},
                   {800, 600, 16, true, false, true}},
        LaunchCase{"Force16In1024",
                   {click(Force16Box), click(Mode1024Button), click(LaunchButton)},
                   {1024, 768, 16, true, false, true}},
        LaunchCase{"EveryBoxTicked",
                   {click(VSyncBox), click(WindowedBox), click(NoSoundBox), click(Force16Box),
                    click(LaunchButton)},
                   {800, 600, 16, false, true, false}},
        LaunchCase{"BoxTickedTwiceIsClear",
                   {click(Force16Box), click(VSyncBox), click(Force16Box), click(VSyncBox),
                    click(LaunchButton)},
                   defaults},
        LaunchCase{"LastModeClickedWins",
                   {click(Mode1024Button), click(Mode320Button), click(LaunchButton)},
                   {320, 240, 32, true, false, true}},
        // Boxes ticked with no command of their own: the Launch click reads them.
        LaunchCase{"BoxesReadAtLaunch",
                   {tickQuietly(WindowedBox), tickQuietly(Force16Box), tickQuietly(VSyncBox),
                    click(LaunchButton)},
                   {800, 600, 16, false, true, true}},
        // The mode comes from the mode clicks, not from reading the radio buttons.
        LaunchCase{"ModeOnlyFromClicks", {tickQuietly(Mode1024Button), click(LaunchButton)},
                   defaults},
        // Enter (the OK command) and the edit box's notices change nothing by themselves.
        LaunchCase{"OkCommandIsIgnored",
                   {click(platform::dialogOkId), type("1.0"), click(LaunchButton)}, defaults}),
    [](const testing::TestParamInfo<LaunchCase>& p) { return std::string(p.param.name); });

// The text typed into the gamma box and the gamma that finish must report for it.
struct GammaCase {
    const char* name;
    const char* typed;
    float gamma;
};

class SetupDialogGamma : public testing::TestWithParam<GammaCase> {};

// The maps follow the gamma read from the first three characters of the box, with the
// exponent taken in single precision and the power in double precision.
TEST_P(SetupDialogGamma, ComputesTheMapsFromTheBoxText) {
    const GammaCase& c = GetParam();
    Showing showing({type(c.typed), click(LaunchButton)});
    ASSERT_TRUE(showing.launched);
    const SetupOptions& o = showing.options;
    EXPECT_FLOAT_EQ(o.gamma, c.gamma);
    const double exponent = 1.0f / c.gamma;
    for (int i : {0, 1, 64, 128, 200, 255}) {
        // Multiplying by 1/255 rather than dividing by 255 matches the computation being tested,
        // which matters because the comparisons below are exact.
        const double x = i * (1.0 / 255.0);
        EXPECT_EQ(o.gammaMap[i], static_cast<float>(std::pow(x, exponent))) << "entry " << i;
        // The alpha map is the plain ramp, with no gamma applied.
        EXPECT_EQ(o.alphaMap[i], static_cast<float>(x)) << "entry " << i;
    }
}

// Only the first three characters are read, so "1.25" gives 1.2. The texts "abc", "0" and "" read
// as 0 and end as gamma 1.0, and the leading space of " 3" is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDialogGamma,
    testing::Values(GammaCase{"Default", "1.0", 1.0f}, GammaCase{"Brighter", "2.2", 2.2f},
                    GammaCase{"Darker", "0.5", 0.5f}, GammaCase{"ThreeCharacters", "1.25", 1.2f},
                    GammaCase{"Letters", "abc", 1.0f}, GammaCase{"Zero", "0", 1.0f},
                    GammaCase{"Empty", "", 1.0f}, GammaCase{"LeadingSpace", " 3", 3.0f}),
    [](const testing::TestParamInfo<GammaCase>& p) { return std::string(p.param.name); });

// A gamma typed with no notice of its own is read by the Launch click.
TEST(SetupDialogGamma, TextReadAtLaunch) {
    // The text changes without a GammaEdit command, so only the Launch click can have read it.
    Showing showing({typeQuietly("0.5"), click(LaunchButton)});
    ASSERT_TRUE(showing.launched);
    EXPECT_FLOAT_EQ(showing.options.gamma, 0.5f);
}

TEST(SetupDialogGammaMaps, KnownValues) {
    SetupOptions o;
    computeGammaMaps("2.2", o);
    // With gamma 2.2, entry 128 is (128/255)^(1/2.2), which is 0.50196 to the power 0.4545, about
    // 0.731.
    EXPECT_NEAR(o.gammaMap[128], 0.731, 0.001);
    computeGammaMaps("0.5", o);
    // With gamma 0.5 the exponent is 2, so each entry is the square of its ramp value.
    EXPECT_NEAR(o.gammaMap[128], (128 / 255.0) * (128 / 255.0), 1e-6);  // darker
    computeGammaMaps("1.0", o);
    // With gamma 1.0 both maps are the ramp i/255, entry for entry.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(o.gammaMap[i], o.alphaMap[i]);
        EXPECT_FLOAT_EQ(o.alphaMap[i], i / 255.0f);
    }
}

// Quitting (the Quit button, Escape or the close box) still computes the maps.
TEST(SetupDialogQuit, ComputesTheMapsButFillsNoOptions) {
    // Quit and Cancel take the same path.
    for (int quitId : {static_cast<int>(QuitButton), static_cast<int>(CancelCommand)}) {
        SCOPED_TRACE(quitId);
        // The gamma and the windowed and mode clicks come before the quit, to show that finish
        // computes the maps but fills none of the other options.
        Showing showing({type("2.2"), click(WindowedBox), click(Mode640Button), click(quitId)});
        EXPECT_FALSE(showing.launched);
        EXPECT_TRUE(showing.state.quit);
        // A quit ends the dialog with 0 rather than a button id.
        EXPECT_EQ(showing.controls.endResult, 0);
        EXPECT_FLOAT_EQ(showing.options.gamma, 2.2f);
        EXPECT_NEAR(showing.options.gammaMap[128], 0.731, 0.001);
        // The -1 sentinels set by Showing survive, so finish wrote no size.
        EXPECT_EQ(showing.options.width, -1);
        EXPECT_EQ(showing.options.height, -1);
    }
}

// Uses a default DialogState with no resetState, just as a first showing would.
TEST(SetupDialogProcedure, InitSelects800AndGammaOne) {
    DialogState state;
    FakeControls controls;
    Procedure procedure(state);
    EXPECT_TRUE(procedure.onInit(controls));  // the first tab stop takes the focus
    EXPECT_TRUE(controls.isChecked(Mode800Button));
    EXPECT_EQ(controls.gammaText, "1.0");
    EXPECT_TRUE(state.mode800);
    EXPECT_FALSE(controls.ended);
}

// Mode buttons, Launch, Quit and Cancel report the command handled. Checkboxes, the edit box and
// the OK command report it unhandled.
TEST(SetupDialogProcedure, CommandResults) {
    struct Row {
        int id;
        bool handled;
    };
    const Row rows[] = {{Mode320Button, true}, {Mode640Button, true}, {Mode800Button, true},
                        {Mode1024Button, true}, {LaunchButton, true}, {QuitButton, true},
                        {CancelCommand, true}, {WindowedBox, false}, {VSyncBox, false},
                        {NoSoundBox, false}, {Force16Box, false}, {GammaEdit, false},
                        {platform::dialogOkId, false}};
    for (const Row& row : rows) {
        // A fresh state and fresh controls for each row keep a command that ends the dialog from
        // affecting the next row.
        DialogState state;
        FakeControls controls;
        Procedure procedure(state);
        EXPECT_EQ(procedure.onCommand(controls, row.id), row.handled) << "id " << row.id;
    }
}

// A showing after a failed window starts from the defaults; only quitting is remembered.
TEST(SetupDialogProcedure, ResetClearsTheFlagsButNotQuit) {
    DialogState state;
    // Every flag is set first so that the checks below show each one cleared.
    state.mode320 = state.force16 = state.windowed = state.vsyncOff = state.noSound = true;
    state.quit = true;
    resetState(state);
    EXPECT_FALSE(state.mode320 || state.mode640 || state.mode800 || state.mode1024);
    EXPECT_FALSE(state.force16 || state.windowed || state.vsyncOff || state.noSound);
    // Quit survives the reset, so a quit from an earlier showing is still seen.
    EXPECT_TRUE(state.quit);
}

TEST(SetupDialogProcedure, GammaTextKeepsThreeBytes) {
    DialogState state;
    FakeControls controls;
    Procedure procedure(state);
    controls.gammaText = "12345";
    // The state keeps the first three characters of the box, so "12345" becomes "123".
    procedure.onCommand(controls, GammaEdit);
    EXPECT_STREQ(state.gammaText, "123");
    controls.gammaText = "";
    // Empty text gives an empty string rather than keeping the previous one.
    procedure.onCommand(controls, GammaEdit);
    EXPECT_STREQ(state.gammaText, "");
}

TEST(ReadDecimal, ReadsTheLeadingNumberOnly) {
    struct Row {
        const char* text;
        double value;
    };
    // Accepts leading whitespace, a sign, digits, a fraction and an exponent, and stops at the
    // first character that does not fit. "1e" reads 1 because the exponent is incomplete, a comma
    // is not a decimal point, and unlike std::strtod, "inf", "nan" and hex read as 0.
    const Row rows[] = {{"2.2", 2.2},  {" 2", 2.0},   {"\t+2.", 2.0}, {"-1", -1.0}, {".5", 0.5},
                        {"1e1", 10.0}, {"1e", 1.0},   {"2E-1", 0.2},  {"1,5", 1.0}, {",5", 0.0},
                        {"abc", 0.0},  {"", 0.0},     {".", 0.0},     {"-", 0.0},   {"inf", 0.0},
                        {"nan", 0.0},  {"0x2", 0.0},  {"7up", 7.0}};
    for (const Row& row : rows) EXPECT_DOUBLE_EQ(readDecimal(row.text), row.value) << row.text;
}

}  // namespace
