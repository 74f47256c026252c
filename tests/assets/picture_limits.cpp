// The picture limits every reader checks a header against: each side, the whole picture,
// and its decoded bytes.
#include "assets/picture_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureLimits, BoundEachSideTheWholePictureAndItsBytes) {
    struct LimitCase {
        long width;
        long height;
        int bytesPerPixel;
        bool allowed;
    };
    for (const LimitCase& c :
         {LimitCase{16384, 1024, 4, true}, LimitCase{16385, 1, 4, false},
          LimitCase{1, 16385, 4, false}, LimitCase{4096, 4096, 4, true},
          LimitCase{4096, 4097, 1, false}, LimitCase{16384, 16384, 4, false},
          LimitCase{4096, 1638, 10, true}, LimitCase{4096, 1639, 10, false},
          LimitCase{0, 0, 4, true}}) {
        EXPECT_EQ(pictureSizeAllowed(c.width, c.height, c.bytesPerPixel), c.allowed)
            << c.width << " x " << c.height << " x " << c.bytesPerPixel;
    }
}

}  // namespace
