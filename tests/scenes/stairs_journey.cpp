// The stairwell as a viewer sees it: frames of the show every 2 s from 26 s to 46 s,
// each reduced to its composition (32 x 16 grey cells over the picture above the notes
// band, so the scrolling notes do not count). The camera must show clearly different
// views over the stretch, and move through all of it rather than jump once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/scenes/scene_run.h"

namespace {

constexpr int kColumns = 32;
constexpr int kRows = 16;

// Mean grey level, 0..1, of each cell of a 32 x 16 grid laid over the picture between
// the top letterbox bar and the notes band.
std::vector<double> composition(const Pixels& frame) {
    const int top = overlayRow(frame, 0.04f) + 1;
    const int bottom = overlayRow(frame, 0.55f);
    std::vector<double> sums(kColumns * kRows, 0.0);
    std::vector<int> counts(kColumns * kRows, 0);
    for (int y = top; y < bottom; ++y) {
        const int row = (y - top) * kRows / (bottom - top);
        for (int x = 0; x < frame.width; ++x) {
            const int cell = row * kColumns + x * kColumns / frame.width;
            const Rgb c = frame.at(x, y);
            sums[cell] += (c.r + c.g + c.b) / (3.0 * 255.0);
            ++counts[cell];
        }
    }
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] /= std::max(counts[i], 1);
    return sums;
}

double meanAbsoluteDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

TEST(StairsJourney, StillsEveryTwoSecondsShowDifferentViewsAndSteadyMotion) {
    SceneRun run;
    ASSERT_TRUE(run.start(2, 20, 320, 240)) << "no GL window or no DATA in the build folder";
    std::vector<std::vector<double>> stills;
    for (int ms = 26000; ms <= 46000; ms += 2000) {
        ASSERT_EQ(run.runTo(ms), 2) << ms;
        stills.push_back(composition(run.show.pixels()));
    }
    double widest = 0;
    for (std::size_t i = 0; i < stills.size(); ++i)
        for (std::size_t j = i + 1; j < stills.size(); ++j)
            widest = std::max(widest, meanAbsoluteDifference(stills[i], stills[j]));
    EXPECT_GE(widest, 0.25) << "the two most different views";
    for (std::size_t i = 0; i + 1 < stills.size(); ++i) {
        const double step = meanAbsoluteDifference(stills[i], stills[i + 1]);
        RecordProperty("step" + std::to_string(26 + 2 * i), std::to_string(step));
        EXPECT_GE(step, 0.05) << "from " << 26 + 2 * i << " s to " << 28 + 2 * i << " s";
    }
    RecordProperty("widest", std::to_string(widest));
}

}  // namespace
