// The page's side of the show: its address's query, and what the show tells
// the page (progress for its status line and the tests, frames an offline run hands over,
// the end of the show).
#include "platform/web.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform::web {
namespace {

EM_JS(char*, pageQueryText, (), {
    return stringToNewUTF8(globalThis.location ? location.search : "");
});

EM_JS(char*, pageFragmentText, (), {
    return stringToNewUTF8(globalThis.location ? location.hash : "");
});

EM_JS(void, pageRejectedAddress, (const char* error), {
    const hook = Module['vantleAddressRejected'];
    if (hook) hook(UTF8ToString(error));
});

EM_JS(void, pageProgress, (int elapsedMs, int state, double frames), {
    const hook = Module['vantleProgress'];
    if (hook) hook(elapsedMs, state, frames);
});

EM_JS(void, pageGoingTo, (int elapsedMs, int startMs), {
    const hook = Module['vantleGoingTo'];
    if (hook) hook(elapsedMs, startMs);
});

EM_JS(void, pageFrame, (int ms, int width, int height, const std::uint8_t* rgb), {
    const hook = Module['vantleFrame'];
    if (hook) hook(ms, width, height, HEAPU8.slice(rgb, rgb + width * height * 3));
});

EM_JS(void, pageEnd, (int exitCode), {
    const hook = Module['vantleEnded'];
    if (hook) hook(exitCode);
});

}  // namespace

std::string pageQuery() {
    char* value = pageQueryText();
    std::string text(value);
    std::free(value);
    return text;
}

std::string pageFragment() {
    char* value = pageFragmentText();
    std::string text(value);
    std::free(value);
    return text;
}

void reportRejectedAddress(const std::string& error) { pageRejectedAddress(error.c_str()); }

void reportProgress(int elapsedMs, int state, long frames) {
    noteFrameDrawn();
    pageProgress(elapsedMs, state, static_cast<double>(frames));
}

void reportGoingTo(int elapsedMs, int startMs) { pageGoingTo(elapsedMs, startMs); }

void handFrame(int ms, int width, int height, const std::uint8_t* rgb) {
    pageFrame(ms, width, height, rgb);
}

void reportEnd(int exitCode) { pageEnd(exitCode); }

}  // namespace platform::web
