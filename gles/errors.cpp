// GL's error flag as the layer keeps it, and the refusal of values it does not implement:
// said once on stderr, the call ignored, nothing half applied.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "gles/layer.h"

namespace gles {

void recordError(GLenum error) {
    State& s = state();
    if (s.error == GL_NO_ERROR) s.error = error;
}

void refuse(const char* call, unsigned value) {
    static std::set<std::pair<std::string, unsigned>> said;
    if (!said.emplace(call, value).second) return;
    std::fprintf(stderr, "gles layer: %s with 0x%04X is not implemented; the call is ignored\n", call, value);
}

bool refusedOffUnitZero(const char* call) {
    const GLenum unit = state().attributes.activeUnit;
    if (unit == GL_TEXTURE0_ARB) return false;
    refuse(call, unit);
    return true;
}

}  // namespace gles

using namespace gles;

// The layer's own error first; then whatever ES has noted of the layer's ES calls.
GLenum vglGetError() {
    State& s = state();
    const GLenum error = s.error;
    s.error = GL_NO_ERROR;
    return error != GL_NO_ERROR ? error : glGetError();
}
