// The setup dialog on GTK 3: builds the window from the embedded template, turns clicks,
// edits and keys into the commands its dialog procedure expects, and runs it modally.
// Keyboard moves follow the dialog conventions the template was made for: Tab visits only
// the tab stops, arrow keys step through all controls in template order and select a
// radio button they land on, Escape cancels, and Enter away from a push button is "OK".
#include "platform/gtk_start.h"
#include "platform/platform.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Made by glib-compile-resources from resources/setup_dialog.gresource.xml.
extern "C" void vantle_resources_register_resource(void);

namespace platform {
namespace {

const char* const templatePath = "/vantle/setup/setup_dialog.ui";
const char* const stylePath = "/vantle/setup/setup_dialog.css";
const char* const controlPrefix = "control-";

// Dialog position from the template: 160, 100 dialog units.
constexpr int dialogX = 240;
constexpr int dialogY = 163;

enum class ControlKind { Radio, Check, Push, Edit };

struct DialogControl {
    int id;
    GtkWidget* widget;
    ControlKind kind;
    bool tabStop;
};

bool gtkReady() {
    static const bool ready = [] {
        if (!startGtk()) return false;
        vantle_resources_register_resource();
        return true;
    }();
    return ready;
}

bool hasStyleClass(GtkWidget* widget, const char* name) {
    return gtk_style_context_has_class(gtk_widget_get_style_context(widget), name);
}

ControlKind kindOf(GtkWidget* widget) {
    if (GTK_IS_RADIO_BUTTON(widget)) return ControlKind::Radio;
    if (GTK_IS_CHECK_BUTTON(widget)) return ControlKind::Check;
    if (GTK_IS_ENTRY(widget)) return ControlKind::Edit;
    return ControlKind::Push;
}

// A label on the left of its button: the indicator goes right, the text stays left-aligned.
void putTextOnLeft(GtkWidget* button) {
    gtk_widget_set_direction(button, GTK_TEXT_DIR_RTL);
    if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(button)))
        gtk_widget_set_direction(label, GTK_TEXT_DIR_LTR);
}

class SetupWindow final : public DialogControls {
public:
    SetupWindow(DialogProcedure& procedure, GtkBuilder* builder);
    ~SetupWindow();
    int run();

    bool isChecked(int id) const override;
    void setChecked(int id, bool checked) override;
    std::string text(int id) const override;
    void setText(int id, const std::string& text) override;
    void endDialog(int result) override;

private:
    void collectControls(GtkWidget* container);
    void connectSignals();
    const DialogControl* control(int id) const;
    int focusedIndex() const;
    void focusControl(const DialogControl& target);
    void moveTab(int direction);
    void moveInGroup(int direction);
    const DialogControl& controlAt(int index) const;  // wraps around both ends
    void command(int id);
    bool onKey(const GdkEventKey& event);

    static void onClicked(GtkWidget* widget, gpointer self);
    static void onChanged(GtkWidget* widget, gpointer self);
    static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);

    DialogProcedure& procedure_;
    GtkWidget* window_;
    GtkCssProvider* style_;
    GMainLoop* loop_;
    std::vector<DialogControl> controls_;  // in template order
    int quietChanges_ = 0;  // > 0 while the procedure sets controls: no commands then
    bool ended_ = false;
    int result_ = 0;
};

SetupWindow::SetupWindow(DialogProcedure& procedure, GtkBuilder* builder)
    : procedure_(procedure),
      window_(GTK_WIDGET(gtk_builder_get_object(builder, "setup-dialog"))),
      style_(gtk_css_provider_new()),
      loop_(g_main_loop_new(nullptr, FALSE)) {
    g_object_ref_sink(window_);  // a toplevel is owned by GTK; keep it alive until we end
    gtk_css_provider_load_from_resource(style_, stylePath);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window_),
                                              GTK_STYLE_PROVIDER(style_),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    collectControls(gtk_bin_get_child(GTK_BIN(window_)));
    connectSignals();
}

SetupWindow::~SetupWindow() {
    gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(window_),
                                                 GTK_STYLE_PROVIDER(style_));
    gtk_widget_destroy(window_);
    g_object_unref(window_);
    g_object_unref(style_);
    g_main_loop_unref(loop_);
    // Let the window disappear from the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
}

// The template's controls are the fixed layout's children named "control-<id>", in the
// template's order; the rest (group boxes, the picture) take no part in the dialog.
void SetupWindow::collectControls(GtkWidget* container) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* item = children; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
        if (!name || std::strncmp(name, controlPrefix, std::strlen(controlPrefix)) != 0) {
            gtk_widget_set_can_focus(widget, FALSE);
            continue;
        }
        int id = std::atoi(name + std::strlen(controlPrefix));
        controls_.push_back({id, widget, kindOf(widget), hasStyleClass(widget, "tab-stop")});
        if (hasStyleClass(widget, "left-text")) putTextOnLeft(widget);
    }
    g_list_free(children);
}

void SetupWindow::connectSignals() {
    for (const DialogControl& c : controls_) {
        if (c.kind == ControlKind::Edit)
            g_signal_connect(c.widget, "changed", G_CALLBACK(onChanged), this);
        else
            g_signal_connect(c.widget, "clicked", G_CALLBACK(onClicked), this);
    }
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
}

int SetupWindow::run() {
    gtk_window_move(GTK_WINDOW(window_), dialogX, dialogY);
    if (procedure_.onInit(*this)) moveTab(+1);
    if (ended_) return result_;
    gtk_widget_show(window_);
    gtk_window_present(GTK_WINDOW(window_));
    g_main_loop_run(loop_);
    return result_;
}

const DialogControl* SetupWindow::control(int id) const {
    for (const DialogControl& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

bool SetupWindow::isChecked(int id) const {
    const DialogControl* c = control(id);
    return c && GTK_IS_TOGGLE_BUTTON(c->widget) &&
           gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget));
}

void SetupWindow::setChecked(int id, bool checked) {
    const DialogControl* c = control(id);
    if (!c || !GTK_IS_TOGGLE_BUTTON(c->widget)) return;
    ++quietChanges_;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->widget), checked);
    --quietChanges_;
}

std::string SetupWindow::text(int id) const {
    const DialogControl* c = control(id);
    if (!c || c->kind != ControlKind::Edit) return {};
    return gtk_entry_get_text(GTK_ENTRY(c->widget));
}

void SetupWindow::setText(int id, const std::string& text) {
    const DialogControl* c = control(id);
    if (!c || c->kind != ControlKind::Edit) return;
    ++quietChanges_;
    gtk_entry_set_text(GTK_ENTRY(c->widget), text.c_str());
    --quietChanges_;
}

void SetupWindow::endDialog(int result) {
    ended_ = true;
    result_ = result;
    g_main_loop_quit(loop_);
}

int SetupWindow::focusedIndex() const {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].widget == focus) return static_cast<int>(i);
    return -1;
}

void SetupWindow::focusControl(const DialogControl& target) {
    gtk_widget_grab_focus(target.widget);  // an edit box selects its whole text
    gtk_window_set_focus_visible(GTK_WINDOW(window_), TRUE);
}

const DialogControl& SetupWindow::controlAt(int index) const {
    const int count = static_cast<int>(controls_.size());
    return controls_[(index % count + count) % count];
}

// Next (+1) or previous (-1) tab stop after the focused control, wrapping around.
void SetupWindow::moveTab(int direction) {
    const int count = static_cast<int>(controls_.size());
    int index = focusedIndex();
    if (index < 0) index = direction > 0 ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        const DialogControl& target = controlAt(index + direction * step);
        if (!target.tabStop) continue;
        focusControl(target);
        return;
    }
}

// Arrow keys: the neighbouring control in template order; a radio button reached this way
// is clicked, which selects it and sends its command.
void SetupWindow::moveInGroup(int direction) {
    if (controls_.empty()) return;
    const int index = std::max(focusedIndex(), 0);
    const DialogControl& target = controlAt(index + direction);
    focusControl(target);
    if (target.kind == ControlKind::Radio) gtk_button_clicked(GTK_BUTTON(target.widget));
}

void SetupWindow::command(int id) {
    if (quietChanges_ > 0 || ended_) return;
    procedure_.onCommand(*this, id);
}

bool SetupWindow::onKey(const GdkEventKey& event) {
    if (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return false;
    const int index = focusedIndex();
    const ControlKind focusKind = index >= 0 ? controls_[index].kind : ControlKind::Push;
    switch (event.keyval) {
        case GDK_KEY_Escape:
            command(dialogCancelId);
            return true;
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
            moveTab((event.state & GDK_SHIFT_MASK) ? -1 : +1);
            return true;
        case GDK_KEY_ISO_Left_Tab:
            moveTab(-1);
            return true;
        case GDK_KEY_Up:
        case GDK_KEY_Left:
        case GDK_KEY_KP_Up:
        case GDK_KEY_KP_Left:
            if (focusKind == ControlKind::Edit) return false;  // moves the caret
            moveInGroup(-1);
            return true;
        case GDK_KEY_Down:
        case GDK_KEY_Right:
        case GDK_KEY_KP_Down:
        case GDK_KEY_KP_Right:
            if (focusKind == ControlKind::Edit) return false;
            moveInGroup(+1);
            return true;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            if (index >= 0 && focusKind == ControlKind::Push) return false;  // presses it
            command(dialogOkId);
            return true;
        default:
            return false;
    }
}

void SetupWindow::onClicked(GtkWidget* widget, gpointer self) {
    auto* dialog = static_cast<SetupWindow*>(self);
    for (const DialogControl& c : dialog->controls_)
        if (c.widget == widget) return dialog->command(c.id);
}

void SetupWindow::onChanged(GtkWidget* widget, gpointer self) { onClicked(widget, self); }

gboolean SetupWindow::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    return static_cast<SetupWindow*>(self)->onKey(*event) ? TRUE : FALSE;
}

// The close box cancels; the procedure decides whether the window goes.
gboolean SetupWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<SetupWindow*>(self)->command(dialogCancelId);
    return TRUE;
}

}  // namespace

int runSetupDialog(DialogProcedure& procedure) {
    if (!gtkReady()) {
        std::fprintf(stderr, "The setup dialog cannot be shown: no display can be opened.\n");
        return -1;
    }
    GtkBuilder* builder = gtk_builder_new_from_resource(templatePath);
    int result;
    {
        SetupWindow dialog(procedure, builder);
        result = dialog.run();
    }
    g_object_unref(builder);
    return result;
}

}  // namespace platform
