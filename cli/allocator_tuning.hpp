// Start-up settings for the C library's memory allocator.
#pragma once

#include <string_view>
#include <vector>

namespace tessary::cli {

struct AllocatorSetting {
    int param; // a mallopt parameter
    int value;
    const char* tunable; // the glibc tunable through which a user may set it instead
};

// The settings to make for a process that started with `userTunables` (its GLIBC_TUNABLES,
// possibly empty): one the user set through its tunable is left as they set it.
std::vector<AllocatorSetting> allocatorSettings(std::string_view userTunables);

// Tells the allocator to grow its heaps in large steps and to keep what is freed. Call before
// any thread starts.
void tuneAllocator();

} // namespace tessary::cli
