/*
 * Checks that a saved port is read back from its data folder, and that a missing file, text that
 * is no number, or a number such as 80 or 70000 gives 0.
 */
#include "desktop_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessary::shell {
namespace {

namespace fs = std::filesystem;

TEST(RememberedPort, KeptBetweenStartsAndIgnoredWhenUnreadable) {
    const fs::path data = fs::temp_directory_path() / "tessary-remembered-port";
    fs::remove_all(data);
    EXPECT_EQ(rememberedPort(data), 0);
    rememberPort(data, 40123);
    EXPECT_EQ(rememberedPort(data), 40123);
    for (const char* text : {"", "eighty", "80", "70000", "-1"}) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is read.
        std::ofstream(data / "desktop-port") << text;
        EXPECT_EQ(rememberedPort(data), 0) << text;
    }
    fs::remove_all(data);
}

} // namespace
} // namespace tessary::shell
