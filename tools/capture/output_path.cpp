// The output path check shared by the capture's file sinks.
#include "tools/capture/output_path.h"

#include "platform/platform.h"

bool checkOutputPath(const std::string& path, std::string& error) {
    const std::string why = platform::whyNotWritable(path);
    if (why.empty()) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}
