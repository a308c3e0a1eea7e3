/*
 * Checks each brand file by its leading bytes, that the two weights of each typeface differ, and
 * that a second call returns the same object.
 */
#include "deliverables/brand_assets.hpp"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(BrandAssets, LoadsTheFiveFilesOnceBesideTheProgram) {
    const BrandAssets& assets = loadBrandAssets();
    // The explicit length keeps the zero bytes, where a plain literal would end at once.
    EXPECT_EQ(assets.sans.substr(0, 4), std::string("\0\1\0\0", 4));
    EXPECT_EQ(assets.sansBold.substr(0, 4), std::string("\0\1\0\0", 4));
    EXPECT_EQ(assets.serif.substr(0, 4), "wOFF");
    EXPECT_EQ(assets.serifMedium.substr(0, 4), "wOFF");
    EXPECT_NE(assets.serif, assets.serifMedium);
    EXPECT_NE(assets.sans, assets.sansBold);
    EXPECT_EQ(assets.mark.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(&loadBrandAssets(), &assets);
}

} // namespace
} // namespace tessary
