// Internal to the adapter: MuPDF contexts with silent messages and a memory allocator of our own,
// and the translation of MuPDF's out-of-memory error.
#pragma once

#include <mupdf/fitz.h>

#include <atomic>
#include <cstddef>
#include <memory>

namespace tessary::pdf {

// What one context may hold at once. MuPDF's allocations past it fail as out of memory (MuPDF
// first empties its cache), so a hostile file ends in one plain sentence rather than in the
// operating system's out-of-memory killer.
inline constexpr std::size_t kContextMemoryLimit = std::size_t{1} << 30;

struct MemoryBudget {
    std::atomic<std::size_t> live{0};
    std::size_t limit = kContextMemoryLimit;
    fz_alloc_context callbacks{}; // filled by newContext; MuPDF keeps a copy
};

// A new context drawing on `budget`, which must outlive it; `locks` (which must outlive it too)
// when it is to be cloned for other threads. Throws std::bad_alloc when even that fails.
fz_context* newContext(MemoryBudget& budget, const fz_locks_context* locks = nullptr,
                       std::size_t storeBytes = FZ_STORE_DEFAULT);

// A clone of a context made with locks, for one call on one thread, with silent messages.
// Throws std::bad_alloc when it cannot be made.
fz_context* cloneContext(fz_context* base);

// Inside fz_catch: whether the caught MuPDF error was running out of memory.
bool caughtOutOfMemory(fz_context* ctx);

} // namespace tessary::pdf
