// GTK start-up shared by the message boxes and the setup dialog.
#pragma once

namespace platform {

// Starts GTK once per process, on the first call; false when no display can be opened.
// GTK adopts the user's locale as it starts; the numeric part is put back to "C" so
// that the show reads and prints numbers the same way everywhere.
bool startGtk();

}  // namespace platform
