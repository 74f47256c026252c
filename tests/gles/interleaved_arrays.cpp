// Interleaved arrays as GL reads them: any stride, nothing read past the last vertex's own
// parts, an array too short for a triangle changes nothing for the drawing after it, and
// every draw reads the array's bytes as they are then (the same memory changed in place,
// many arrays drawn in turn).
#include <algorithm>
#include <vector>

#include "tests/gles/drawing_window.h"
#include "tests/support/guarded_bytes.h"

namespace {

// A rectangle as two triangles of `format` vertices `stride` bytes apart, the position
// last in each vertex (as every interleaved format has it), normals facing the eye.
std::vector<float> rectangleArray(int floatsBefore, int stride, float x0, float y0, float x1, float y1) {
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    const std::size_t floatsPerVertex = static_cast<std::size_t>(stride) / sizeof(float);
    std::vector<float> data(floatsPerVertex * 5 + static_cast<std::size_t>(floatsBefore) + 3, 0.0f);
    for (std::size_t i = 0; i < 6; ++i) {
        float* vertex = &data[i * floatsPerVertex];
        if (floatsBefore >= 3) vertex[floatsBefore - 1] = 1.0f;  // the normal's z
        vertex[floatsBefore] = corners[i][0];
        vertex[floatsBefore + 1] = corners[i][1];
    }
    return data;
}

class InterleavedArrays : public DrawingWindow {};

TEST_F(InterleavedArrays, EveryFormatAtAStrideOfItsOwnDrawsFromItsBytesOnly) {
    const struct {
        const char* name;
        GLenum format;
        int floatsBefore;  // before the position
        int stride;        // bytes; 0: the format's own size
        GLenum mode;
    } table[] = {
        {"V3F packed", GL_V3F, 0, 0, GL_TRIANGLES},
        {"V3F at 20", GL_V3F, 0, 20, GL_TRIANGLES},
        {"N3F_V3F at 28", GL_N3F_V3F, 3, 28, GL_TRIANGLES},
        {"T2F_V3F at 24", GL_T2F_V3F, 2, 24, GL_TRIANGLES},
        {"T2F_N3F_V3F at 36", GL_T2F_N3F_V3F, 5, 36, GL_TRIANGLES},
        {"T2F_N3F_V3F at 36 as lines", GL_T2F_N3F_V3F, 5, 36, GL_LINE_LOOP},
    };
    for (const auto& row : table) {
        glClear(GL_COLOR_BUFFER_BIT);
        const int stride = row.stride ? row.stride : (row.floatsBefore + 3) * 4;
        const std::vector<float> rectangle = rectangleArray(row.floatsBefore, stride, 8.5f, 8.5f, 40.5f, 40.5f);
        const GuardedBytes bytes(rectangle.data(), rectangle.size() * sizeof(float));
        glColor4f(0.2f, 0.6f, 1.0f, 1.0f);
        glInterleavedArrays(row.format, row.stride, bytes.data());
        glDrawArrays(row.mode, 0, 6);
        const Rgb colour{51, 153, 255};
        if (row.mode == GL_TRIANGLES) {
            EXPECT_EQ(pixel(24, 24), colour) << row.name;
            EXPECT_EQ(pixel(39, 39), colour) << row.name;
        } else {
            EXPECT_EQ(pixel(24, 8), colour) << row.name;  // the bottom edge
        }
        EXPECT_EQ(pixel(50, 50), (Rgb{0, 0, 0})) << row.name;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(InterleavedArrays, AnArrayTooShortForATriangleLeavesTheNextDrawingAsIs) {
    glColor4f(1, 0, 0, 1);
    fillRect(0, 0, 32, 64);
    // Lit, a state of its own, with two vertices: no triangle.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const std::vector<float> rectangle = rectangleArray(3, 24, 0, 0, 64, 64);
    glInterleavedArrays(GL_N3F_V3F, 0, rectangle.data());
    glDrawArrays(GL_TRIANGLES, 0, 2);
    glDisable(GL_LIGHTING);
    glColor4f(0, 1, 0, 1);
    fillRect(32, 0, 64, 64);
    EXPECT_EQ(pixel(16, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(48, 32), (Rgb{0, 255, 0}));
}

// GL reads the array at each draw: bytes changed in place at the same address and size
// are drawn as they are now, with other drawing between the two draws or not.
TEST_F(InterleavedArrays, AnArrayChangedInPlaceIsDrawnWithItsNewBytes) {
    for (const bool drawingBetween : {false, true}) {
        const char* name = drawingBetween ? "with a rectangle drawn between" : "draw after draw";
        std::vector<float> rectangle = rectangleArray(3, 24, 0, 0, 24, 24);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 0, 0, 1);
        glInterleavedArrays(GL_N3F_V3F, 0, rectangle.data());
        glDrawArrays(GL_TRIANGLES, 0, 6);
        EXPECT_EQ(pixel(12, 12), (Rgb{255, 0, 0})) << name;

        if (drawingBetween) {
            glColor4f(0, 0, 1, 1);
            fillRect(48, 48, 64, 64);
        }
        const std::vector<float> moved = rectangleArray(3, 24, 32, 32, 56, 56);
        std::copy(moved.begin(), moved.end(), rectangle.begin());
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(0, 1, 0, 1);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        EXPECT_EQ(pixel(40, 40), (Rgb{0, 255, 0})) << name;
        EXPECT_EQ(pixel(12, 12), (Rgb{0, 0, 0})) << name << ": the old bytes drawn";
    }
}

// More arrays than a driver or layer might keep at once, each drawn twice, the second time
// in the opposite order and in another colour: each lands where its own bytes say.
TEST_F(InterleavedArrays, ManyArraysDrawnInTurnEachDrawTheirOwnBytes) {
    constexpr int kColumns = 10, kRows = 10, kCell = 6;
    std::vector<std::vector<float>> arrays;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const float x = static_cast<float>(column * kCell + 1), y = static_cast<float>(row * kCell + 1);
            arrays.push_back(rectangleArray(0, 12, x, y, x + 4, y + 4));
        }
    auto drawAll = [&arrays](bool backwards) {
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            glInterleavedArrays(GL_V3F, 0, arrays[backwards ? arrays.size() - 1 - i : i].data());
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
    };
    for (const bool backwards : {false, true}) {
        const Rgb colour = backwards ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
        drawAll(backwards);
        int drawn = 0, gaps = 0;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                drawn += pixel(column * kCell + 3, row * kCell + 3) == colour;
                gaps += !(pixel(column * kCell, row * kCell) == Rgb{0, 0, 0});
            }
        EXPECT_EQ(drawn, kColumns * kRows) << (backwards ? "second pass" : "first pass");
        EXPECT_EQ(gaps, 0) << (backwards ? "second pass" : "first pass");
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
