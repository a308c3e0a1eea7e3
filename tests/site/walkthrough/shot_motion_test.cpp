// The eased move of a page shot and the fade-in of its sharp raster.
#include "site/walkthrough/shot_motion.hpp"

#include <gtest/gtest.h>

namespace tessary::site {
namespace {

// The move is over at 0.55 and holds the target view, so 0.9 must give the same rectangle.
TEST(ShotMotion, TheViewMovesDuringTheFirst55PercentThenRests) {
    Shot s;
    s.kind = ShotKind::Page;
    s.from = {0, 0, 2448, 1193.4};
    s.to = {1000, 500, 482, 235};
    EXPECT_EQ(viewAt(s, 0), s.from);
    EXPECT_EQ(viewAt(s, 0.55), s.to);
    EXPECT_EQ(viewAt(s, 0.9), s.to);
    const ViewRect half = viewAt(s, 0.275);  // ease(0.5) = 0.5
    EXPECT_DOUBLE_EQ(half.x, 500);
    EXPECT_DOUBLE_EQ(half.w, (2448 + 482) / 2.0);
    // The curve mirrors around its middle: 0.125 = 2 · 0.25² and 0.875 = 1 − 2 · 0.25².
    EXPECT_DOUBLE_EQ(ease(0.25), 0.125);
    EXPECT_DOUBLE_EQ(ease(0.75), 0.875);
}

// At or below the wide raster's own scale the sharp one stays fully transparent.
TEST(ShotMotion, SharpRasterFadesInPastTheWideRastersResolution) {
    EXPECT_DOUBLE_EQ(tightOpacity(0.5, 1.389), 0);
    EXPECT_DOUBLE_EQ(tightOpacity(1.389, 1.389), 0);
    // The fade is half done at 1.3 times that scale; 2.66 is about 1.92 times it, where it has
    // finished.
    EXPECT_NEAR(tightOpacity(1.389 * 1.3, 1.389), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(tightOpacity(2.66, 1.389), 1);
}

} // namespace
} // namespace tessary::site
