#include "allocator_tuning.hpp"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace tessary::cli {

namespace {

// An analysis keeps a few hundred MB of small records. On 4 KiB pages every fresh page costs
// a fault (on some virtual machines as much as the work done in it); on 2 MiB pages almost
// none. glibc's allocator asks for such pages only when its tunables say so, and reads them
// only when a program starts. Heaps grown 64 MiB at a time are whole large pages, and memory
// kept (not handed back after each page, not mapped afresh for each large buffer) is not
// faulted in again.
constexpr const char* kTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864:"
    "glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432";
constexpr const char* kDone = "TESSARY_ALLOCATOR_TUNED";

} // namespace

void restartWithTunedAllocator(char** argv) {
    if (std::getenv(kDone)) return;
    // The user's own tunables come last, so theirs win.
    std::string tunables = kTunables;
    if (const char* own = std::getenv("GLIBC_TUNABLES"); own && *own)
        tunables += std::string(":") + own;
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0 || setenv(kDone, "1", 1) != 0) return;
    execv("/proc/self/exe", argv);
}

} // namespace tessary::cli
