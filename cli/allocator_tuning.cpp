#include "allocator_tuning.hpp"

#include <malloc.h>

#include <cstdlib>

namespace tessary::cli {

// An analysis keeps a few hundred MB of small records. Heaps grown 64 MiB at a time take fewer
// calls into the kernel, and memory kept (not handed back after each page, not mapped afresh for
// each large buffer) is not faulted in again. 2 MiB pages are not asked for: on a virtual machine
// that hands free memory back to its host in large blocks, those are the pages likeliest to have
// been handed back, and their first touch then waits for the host as well (measured here: about
// three times the system time of 4 KiB pages for the same analysis).
std::vector<AllocatorSetting> allocatorSettings(std::string_view userTunables) {
    const AllocatorSetting ours[] = {
        {M_TOP_PAD, 64 << 20, "glibc.malloc.top_pad="},
        {M_TRIM_THRESHOLD, 256 << 20, "glibc.malloc.trim_threshold="},
        {M_MMAP_THRESHOLD, 32 << 20, "glibc.malloc.mmap_threshold="},
    };
    std::vector<AllocatorSetting> settings;
    for (const AllocatorSetting& setting : ours)
        if (userTunables.find(setting.tunable) == std::string_view::npos)
            settings.push_back(setting);
    return settings;
}

void tuneAllocator() {
    const char* user = std::getenv("GLIBC_TUNABLES");
    for (const AllocatorSetting& setting : allocatorSettings(user ? user : ""))
        mallopt(setting.param, setting.value);
}

} // namespace tessary::cli
