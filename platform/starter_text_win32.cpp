// Text for whoever started the program on Windows: the console of the command prompt that
// started it, or the file or pipe its output was redirected to; else, started from the
// desktop with nowhere to write, a message box, so that it never vanishes without a word;
// and the arguments from the wide command line.
#include "platform/platform.h"

#include "platform/wide_text_win32.h"
#include "platform/windows_api.h"
#include <shellapi.h>

#include <io.h>

namespace platform {
namespace {

// A stream the runtime connected to a handle (a console, a file, a pipe).
bool connected(std::FILE* stream) {
    const int fd = _fileno(stream);
    return fd >= 0 && _get_osfhandle(fd) >= 0;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool joinStartingConsole() {
    if (connected(stdout) && connected(stderr)) return true;
    // A GUI program started from a command prompt gets no handles; it joins the prompt's
    // console and writes there (a stream redirected by the prompt stays as it is).
    if (GetConsoleWindow() == nullptr && !AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    if (!connected(stdout)) std::freopen("CONOUT$", "w", stdout);
    if (!connected(stderr)) std::freopen("CONOUT$", "w", stderr);
    return connected(stderr);
}

bool unexpectedArgumentsRefused() { return false; }

bool consoleOfItsOwn() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void tellStarter(const std::string& text, const std::string& title, BoxIcon icon, std::FILE* stream) {
    if (connected(stream)) {
        std::fputs(text.c_str(), stream);
        std::fflush(stream);
        return;
    }
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    messageBox(shown, title, BoxButtons::Ok, icon);
}

}  // namespace platform
