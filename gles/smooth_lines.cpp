// The corners of smooth lines, clipped to the near plane first: the shader places corners
// in pixels from each end's position on the screen, which an end behind the eye does not
// have.
#include "gles/smooth_lines.h"

#include <cstring>

namespace gles {

namespace {

// How far a point lies inside the near plane, in clip coordinates (z + w; negative:
// behind it).
float nearDistance(const Mat4& mvp, const Vertex& v) {
    const float in[4] = {v.position[0], v.position[1], v.position[2], 1.0f};
    float clip[4];
    transformPoint(mvp, in, clip);
    return clip[2] + clip[3];
}

// The point a fraction t of the way from a to b, every part interpolated. Clip
// coordinates are linear in the object position, so the same t holds for both.
Vertex between(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    auto mix = [t](const float* from, const float* to, float* out, int count) {
        for (int k = 0; k < count; ++k) out[k] = from[k] + t * (to[k] - from[k]);
    };
    mix(a.position, b.position, v.position, 3);
    mix(a.colour, b.colour, v.colour, 4);
    mix(a.texCoord, b.texCoord, v.texCoord, 2);
    mix(a.normal, b.normal, v.normal, 3);
    return v;
}

LineCorner corner(const Vertex& v, const Vertex& other, float side, float end) {
    LineCorner c;
    c.vertex = v;
    std::memcpy(c.otherEnd, other.position, sizeof c.otherEnd);
    c.side[0] = side;
    c.side[1] = end;
    return c;
}

}  // namespace

std::vector<LineCorner> smoothLineQuads(const std::vector<Vertex>& lines, const Mat4& mvp) {
    std::vector<LineCorner> corners;
    corners.reserve(lines.size() * 3);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        Vertex a = lines[i], b = lines[i + 1];
        const float da = nearDistance(mvp, a), db = nearDistance(mvp, b);
        if (da < 0 && db < 0) continue;
        if (da < 0) a = between(a, b, da / (da - db));
        if (db < 0) b = between(b, a, db / (db - da));
        // Side: which edge of the quad; end: +1 at the line's first end, -1 at its second.
        const LineCorner a0 = corner(a, b, 1, 1), a1 = corner(a, b, -1, 1), b0 = corner(b, a, 1, -1),
                         b1 = corner(b, a, -1, -1);
        for (const LineCorner& c : {a0, a1, b0, a1, b1, b0}) corners.push_back(c);
    }
    return corners;
}

}  // namespace gles
