// What the capture tool's tests share: the program's path, its options parsed from a list
// of arguments, and a run of the real program in a folder of the test's, with boxes,
// sound and the data-folder choice taken out of the caller's environment.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tools/capture/capture_options.h"

const std::string kCapture = std::string(VANTLE_BINARY_DIR) + "/vantle-capture";

inline bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    args.insert(args.begin(), "vantle-capture");
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

inline ProcessRequest captureRequest(const std::string& folder, std::vector<std::string> args,
                                     double timeoutSeconds) {
    ProcessRequest request;
    args.insert(args.begin(), kCapture);
    request.argv = args;
    request.workingDirectory = folder;
    request.env = {{"SDL_AUDIODRIVER", "dummy"}, {"VANTLE_MESSAGEBOX", ""}, {"VANTLE_DATA", ""}};
    request.timeoutSeconds = timeoutSeconds;
    return request;
}
