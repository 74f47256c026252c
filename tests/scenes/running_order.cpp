// The show started offline with its running order: every scene prepares while loading,
// the frames of every state are drawn after the states before them, and no GL call fails.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/offline_show.h"

namespace {

TEST(RunningOrder, TheWholeShowRunsThroughEveryStateToItsEnd) {
    OfflineShow show;
    ASSERT_TRUE(show.start(160, 120)) << "no GL window or no DATA in the build folder";
    const int stateStarts[] = {0, 11000, 23000, 50000, 91600, 111500, 135700, 142000};
    for (int state = 0; state < 8; ++state) {
        show.runTo(stateStarts[state] + 20, 20);
        EXPECT_EQ(timeline().state, state) << stateStarts[state];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "state " << state;
    }
    show.runTo(Timeline::kEndMs - 1, 20);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
