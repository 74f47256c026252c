// Text for whoever started the program, where stdout and stderr are always there (Linux,
// the browser's console).
#include "platform/platform.h"

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool joinStartingConsole() { return true; }

bool unexpectedArgumentsRefused() { return true; }

bool consoleOfItsOwn() { return false; }

void tellStarter(const std::string& text, const std::string&, BoxIcon, std::FILE* stream) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

}  // namespace platform
