// The allocator settings tessary makes at start, and the user's own tunables taking precedence.
#include "allocator_tuning.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

using tessary::cli::allocatorSettings;

// A setting the user's string names is dropped and the others stay: naming top_pad and
// trim_threshold leaves only M_MMAP_THRESHOLD. A tunable outside these three, such as check, drops
// nothing.
TEST(AllocatorTuning, SettingsTheUserMadeThroughTunablesAreLeftToThem) {
    struct Case {
        const char* userTunables;
        std::vector<int> params;
    };
    const Case cases[] = {
        {"", {M_TOP_PAD, M_TRIM_THRESHOLD, M_MMAP_THRESHOLD}},
        {"glibc.malloc.check=0", {M_TOP_PAD, M_TRIM_THRESHOLD, M_MMAP_THRESHOLD}},
        {"glibc.malloc.mmap_threshold=131072", {M_TOP_PAD, M_TRIM_THRESHOLD}},
        {"glibc.malloc.top_pad=0:glibc.malloc.trim_threshold=0", {M_MMAP_THRESHOLD}},
    };
    for (const Case& c : cases) {
        std::vector<int> params;
        for (const auto& setting : allocatorSettings(c.userTunables))
            params.push_back(setting.param);
        // Vectors compare element by element, so the order of the settings is checked too.
        EXPECT_EQ(params, c.params) << c.userTunables;
    }
}
