// The show's one door to the operating system: window and GL context, events, message
// boxes, the 1 ms timer, paths, calendar time and the setup dialog. Nothing above
// platform/ includes SDL or GTK; audio has its own header, platform/audio.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// ---- Message boxes --------------------------------------------------------------

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { None, Exclamation, Information, Error };
enum class BoxAnswer { Ok, Yes, No };

// A modal box with no owner window; waits for the answer. When VANTLE_MESSAGEBOX is
// "yes" or "no" it prints the title and text on one line of stderr and answers at once
// (Ok for a box without a choice). Without a display it prints the same line and
// answers Ok or No. The browser's and Windows' boxes print the line every time.
BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon);

// ---- Text for whoever started the program ---------------------------------------
//
// A Windows GUI program has no console: what it writes on stdout and stderr is seen only
// when it joins the console of the program that started it (a command prompt). Elsewhere
// both streams are always there.

// Joins the starting program's console where there is one, so that stdout and stderr
// reach it (streams already redirected stay so). True when text written there is seen.
bool joinStartingConsole();
// True when the program's console was made for it alone and goes with it (a console
// program started from the desktop, not from a command prompt): its text would flash by.
bool consoleOfItsOwn();
// The program's arguments in UTF-8, the program's name first: on Windows from the wide
// command line, so that a name outside the system's code page comes through; elsewhere argv.
std::vector<std::string> commandLineArguments(int argc, char** argv);
// Whether a program that takes no arguments refuses those it is given. From a terminal an
// argument is a mistake worth pointing out; on Windows arguments come from the desktop (a
// file dropped on the program, a shortcut's command line) and are passed over.
bool unexpectedArgumentsRefused();
// Text that needs no answer (a usage, a problem that ends the program): on `stream`
// (stdout or stderr) where it goes somewhere (a console, a file, a pipe), else in a message
// box titled `title` with `icon`.
void tellStarter(const std::string& text, const std::string& title, BoxIcon icon, std::FILE* stream);

// ---- Paths ----------------------------------------------------------------------

// Turns a Windows-style relative path ("DATA\TEX.ZIP") into one that exists on a
// case-sensitive file system ("DATA/tex.zip"): backslashes become slashes and each
// component that does not exist as written is matched without regard to case.
// Components that match nothing are kept as written, so the result names a missing file.
// Once a data folder is in use (useDataFolder), a relative path whose first component is
// DATA (in any case) names a file in that folder, and any other relative path starts in
// the folder that holds the data folder; absolute paths are left where they are.
std::string resolvePath(const std::string& path);

// ---- Data folder ----------------------------------------------------------------
//
// The show's DATA folder is chosen once at start-up. When VANTLE_DATA is set (and not
// empty) it names the one folder looked at; otherwise DATA in the working directory comes
// first, then the installed data folder found from the program's own location
// (<prefix>/bin/../share/vantle/DATA), so that an installation under any prefix works;
// on Windows DATA beside the program, where the zip puts it.

struct DataFolderChoice {
    std::string folder;               // the first that holds a readable demo.script, else the first tried
    bool found = false;               // some folder holds a readable demo.script
    std::vector<std::string> tried;   // the folders looked at, in order
};

// Looks for the data folder; changes nothing.
DataFolderChoice findDataFolder();
// From now on resolvePath resolves DATA names into `folder` (empty: DATA in the working
// directory, as before any choice).
void useDataFolder(const std::string& folder);

// ---- Files ----------------------------------------------------------------------

enum class FileRead { Ok, OpenFailed, ReadFailed };

// Opens the file at `path` (UTF-8, used as given, not resolved) as fopen does; on Windows
// through the wide-character call, so that a name outside the system's code page opens.
std::FILE* openFile(const std::string& path, const char* mode);
// The size in bytes of the file at `path`; false when it cannot be told.
bool fileSize(const std::string& path, std::uint64_t& size);

// Creates (or empties) the file at `path` (UTF-8, used as given) for writing alone, not
// handed to programs this one starts: a file descriptor, or -1 with errno set.
int createFileDescriptor(const std::string& path);
// Renames the file `from` to `to`, replacing a file that is there (Windows' own rename
// refuses to); false with errno set when it cannot.
bool replaceFile(const std::string& from, const std::string& to);
// Deletes the file at `path`; false when it cannot.
bool removeFile(const std::string& path);

// Why a file could not be written at `path` (UTF-8, used as given), or empty when it could:
// a folder, an existing file this process may not change or not a regular file, or a new
// file in a folder that does not exist or (where it can be told) cannot be written in. On
// Windows both '/' and '\' end the folder's part.
std::string whyNotWritable(const std::string& path);

// Appends the whole file at `path` (used as given, not resolved) to `bytes`.
FileRead readWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

// ---- Calendar time --------------------------------------------------------------

// Seconds since 1970 (seeds the show's random generator). A fixed value can be set for
// unattended, repeatable runs; a negative value goes back to the real clock.
std::int64_t calendarTimeSeconds();
void setFixedCalendarTime(std::int64_t seconds);

// ---- Window and GL context (SDL2) ---------------------------------------------------
//
// The render window is built in the steps a Windows GL program takes (video system,
// window, drawing surface, pixel format, context), so that each step can fail on its own
// and be reported as such. Handles are opaque; null means "none". Fullscreen never
// changes the display's mode: the window covers the whole display at the desktop's own
// mode, and the show scales its picture into it.

struct Window;     // an OpenGL-capable top-level window
struct GlContext;  // a GL rendering context

// What the window's framebuffer is asked to have. On X11 the visual is fixed when the
// window is made, so the format goes with the window's creation.
struct PixelFormat {
    int colourBits = 32;  // 32 or 16 (alpha not included)
    int alphaBits = 1;
    int depthBits = 16;
    int stencilBits = 1;
    bool doubleBuffer = true;
};

struct WindowRequest {
    std::string title;
    int width = 800;         // client area in the desktop's logical units; a shown window
    int height = 600;        // opens centred on the display
    bool fullscreen = false; // borderless, covering the whole display at the desktop's mode
    bool resizable = false;  // a frame the viewer can drag and maximise (windowed mode)
    bool hidden = false;     // never shown (offline rendering)
    PixelFormat format;
};

// The steps, in creation order, and the matching releases.
bool initVideo();    // the windowing system; false when no display can be opened
bool quitVideo();    // false when the windowing system cannot be taken down
// Whether the display can take a fullscreen window of `bits` colour bits over its whole
// area at the desktop's own mode; false when it refuses.
bool fullscreenAvailable(int bits);
Window* createWindow(const WindowRequest& request);
bool destroyWindow(Window* window);
void* drawingSurface(Window* window);  // the window's GL drawable; null when it has none
bool releaseDrawingSurface(Window* window, void* surface);
int choosePixelFormat(void* surface, const PixelFormat& format);  // 0 when none fits
bool setPixelFormat(void* surface, int formatId);
// Makes the context and makes it current; the GL library hears of it (below).
GlContext* createGlContext(Window* window);
bool makeCurrent(Window* window, GlContext* context);  // null, null releases the current one
bool deleteGlContext(GlContext* context);
// True while the context is lost: a browser can take a WebGL context back at any time
// (its MessageKind::ContextLost follows) and may give it back (MessageKind::ContextRestored)
// with every object made in it gone. A desktop context is never lost.
bool glContextLost(GlContext* context);

// What the GL library the show draws with must hear from this layer, registered by the
// code above it (the ES layer keeps GL's state itself, so it must know of each new
// context, and it answers for the entry points it draws itself). Null members do nothing.
struct GlLibraryHooks {
    // A context was made and is current, or a lost one was given back and is current
    // again (before its ContextRestored message is taken).
    void (*contextMade)() = nullptr;
    // Answers glProcAddress instead of the context where set.
    void* (*entryPoint)(const char* name) = nullptr;
    // Called before each swap, so that what the library has batched belongs to this frame.
    void (*beforeSwap)() = nullptr;
};
void setGlLibraryHooks(const GlLibraryHooks& hooks);
const GlLibraryHooks& glLibraryHooks();

void showWindow(Window* window);  // show, raise and take the keyboard focus
void showCursor(bool visible);
void swapBuffers(Window* window);
// While nothing can be drawn (the GL context is lost, or the window is unseen): rests about
// a frame, so that the loop does not spin; in the browser its events, the timers and a
// restored context can come meanwhile.
void restBriefly(Window* window);
// True while the viewer cannot see the window: minimised, or hidden by the desktop. A
// window made hidden for offline rendering never counts as unseen.
bool windowUnseen(Window* window);
bool setSwapInterval(int interval);     // false when the driver cannot set it
void* glProcAddress(const char* name);  // an entry point of the current context
// The size of the window's GL drawable in pixels: on a high-density display more than
// its size in logical units. It follows the viewer's resizing once peekMessage has seen it.
void clientSize(Window* window, int& width, int& height);
void outerPosition(Window* window, int& x, int& y);

// Fault seam for tests: makes chosen steps fail as a driver or display would. Every
// platform call above consults it before doing the real work.
enum class WindowStep {
    InitVideo, CreateWindow, DrawingSurface, ChoosePixelFormat, SetPixelFormat,
    CreateContext, MakeCurrent, ReleaseCurrent, DeleteContext, ReleaseSurface,
    DestroyWindow, QuitVideo, Count
};
struct WindowFaults {
    bool failing[static_cast<int>(WindowStep::Count)] = {};
    // When set, answers fullscreenAvailable instead of the display (true = accepted).
    bool (*fullscreenAnswer)(int bits) = nullptr;
    void fail(WindowStep step, bool on = true) { failing[static_cast<int>(step)] = on; }
    bool fails(WindowStep step) const { return failing[static_cast<int>(step)]; }
};
WindowFaults& windowFaults();

// ---- Events ---------------------------------------------------------------------------

// Window messages as the show's message loop sees them.
enum class MessageKind {
    Quit,     // the quit message posted by postQuitMessage; `code` carries its code
    Close,    // the viewer asked to close the window (close box, window manager, signal)
    KeyDown,  // `code` is the Windows virtual-key code (Escape = 27), below 256
    ContextLost,      // the browser took the GL context back (see glContextLost)
    ContextRestored,  // ... and gave it back, current again and empty
    Other     // anything else; dispatched and ignored
};
struct Message {
    MessageKind kind = MessageKind::Other;
    int code = 0;
};

// Takes the next waiting message, if any; the quit message comes once nothing else waits.
bool peekMessage(Message& message);
void postQuitMessage(int code);
// Virtual-key code of an SDL key code; 0 for keys the show has no code for.
int virtualKeyForSdlKey(int sdlKey);

// ---- Periodic timer ---------------------------------------------------------------------

using TimerCallback = void (*)(void* user);

// The finest period the timer offers, in ms; false when the timer cannot be queried.
bool timerMinimumPeriod(unsigned& periodMs);
bool beginTimerPeriod(unsigned periodMs);
void endTimerPeriod(unsigned periodMs);
// Calls `callback` every `delayMs` on a thread of its own (on Windows the multimedia
// timer's), keeping pace with wall time. Returns the timer's id, 0 when it cannot start.
unsigned startPeriodicTimer(unsigned delayMs, TimerCallback callback, void* user);
void stopPeriodicTimer(unsigned id);  // waits for the thread; harmless for 0

// Fault seam for tests.
struct TimerFaults {
    bool noCapabilities = false;
    bool refusePeriod = false;
    bool refuseTimer = false;
};
TimerFaults& timerFaults();

// ---- Setup dialog -----------------------------------------------------------------------
//
// The dialog is built from the template in resources/ (GTK 3; on Windows the dialog
// resource of setup_dialog.rc); its logic lives above this layer as a dialog procedure that receives the init message and one command per click,
// edit or key, carrying the id of the control as the template numbers it.

constexpr int dialogOkId = 1;      // Enter pressed on anything but a push button
constexpr int dialogCancelId = 2;  // Escape or the close box

// The controls of the open dialog, as a dialog procedure reads and sets them.
class DialogControls {
public:
    virtual bool isChecked(int id) const = 0;            // check box or radio button
    virtual void setChecked(int id, bool checked) = 0;   // sends no command
    virtual std::string text(int id) const = 0;          // an edit box's text, UTF-8
    virtual void setText(int id, const std::string& text) = 0;  // sends no command
    virtual void endDialog(int result) = 0;  // closes it once the current message is done

protected:
    ~DialogControls() = default;
};

class DialogProcedure {
public:
    // Once the controls exist, before the dialog shows; true gives the keyboard focus to
    // the first tab stop.
    virtual bool onInit(DialogControls& controls) = 0;
    // A button clicked, the edit box changed, Escape, Enter or the close box.
    virtual bool onCommand(DialogControls& controls, int controlId) = 0;

protected:
    ~DialogProcedure() = default;
};

// Shows the setup dialog modally until the procedure ends it; returns the value given to
// endDialog. Returns -1 (and says why on stderr) when no dialog can be shown.
int runSetupDialog(DialogProcedure& procedure);

}  // namespace platform
