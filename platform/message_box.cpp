// Modal message boxes: a GTK 3 message dialog when a display can be opened, a line on
// stderr otherwise. Scripted answers (VANTLE_MESSAGEBOX) keep tests and unattended runs
// from waiting on a person.
#include "platform/gtk_start.h"
#include "platform/message_box_script.h"
#include "platform/platform.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

GtkMessageType messageType(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Exclamation: return GTK_MESSAGE_WARNING;
        case BoxIcon::Information: return GTK_MESSAGE_INFO;
        case BoxIcon::Error: return GTK_MESSAGE_ERROR;
        case BoxIcon::None: break;
    }
    return GTK_MESSAGE_OTHER;
}

BoxAnswer runDialog(const std::string& text, const std::string& title, BoxButtons buttons,
                    BoxIcon icon) {
    GtkWidget* dialog = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, messageType(icon),
        buttons == BoxButtons::YesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return response == GTK_RESPONSE_YES ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace

BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon) {
    BoxAnswer answer;
    if (scriptedAnswer(buttons, answer)) {
        printBox(text, title);
        return answer;
    }
    // GTK is started on the first box that needs it.
    if (startGtk()) return runDialog(text, title, buttons, icon);
    // No display: the text still reaches someone, and the cautious answer is taken.
    printBox(text, title);
    return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
}

}  // namespace platform
