// GTK start-up, once per process.
#include "platform/gtk_start.h"

#include <gtk/gtk.h>

#include <clocale>

namespace platform {

bool startGtk() {
    static const bool started = [] {
        const bool opened = gtk_init_check(nullptr, nullptr);
        // GTK takes the user's locale even when it cannot open a display.
        std::setlocale(LC_NUMERIC, "C");
        return opened;
    }();
    return started;
}

}  // namespace platform
