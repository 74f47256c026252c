// PLACEHOLDER for the Windows setup dialog (a modal dialog from the resource script in
// resources/windows/), which the platform side of the Windows port writes in this file:
// until then no dialog can be shown, and the show says so and ends.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

int runSetupDialog(DialogProcedure&) {
    std::fputs("vantle: this build has no setup dialog yet\n", stderr);
    return -1;
}

}  // namespace platform
