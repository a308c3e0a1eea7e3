// MuPDF contexts: silent warnings and errors (the product prints only its own messages) and an
// allocator that keeps a budget and grows reallocated blocks geometrically. MuPDF grows some
// arrays by a fixed step (a text object's glyph list by 36 entries), which copies the whole
// list again and again: a text object of 200,000 glyphs would cost the square of its length.
// Growing the block by half its size whenever it must move makes that linear.
#include "pdf/mupdf_context.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tessary::pdf {

namespace {

void silent(void*, const char*) {}

MemoryBudget& budgetOf(void* user) {
    return *static_cast<MemoryBudget*>(user);
}

bool reserve(MemoryBudget& budget, std::size_t bytes) {
    std::size_t live = budget.live.load(std::memory_order_relaxed);
    do {
        if (bytes > budget.limit - std::min(live, budget.limit)) return false;
    } while (!budget.live.compare_exchange_weak(live, live + bytes, std::memory_order_relaxed));
    return true;
}

void release(MemoryBudget& budget, std::size_t bytes) {
    budget.live.fetch_sub(bytes, std::memory_order_relaxed);
}

void* allocate(void* user, std::size_t size) {
    MemoryBudget& budget = budgetOf(user);
    if (!reserve(budget, size)) return nullptr;
    void* block = std::malloc(size);
    if (!block) {
        release(budget, size);
        return nullptr;
    }
    // The allocator may hand out a little more than asked; the budget counts what it holds.
    const std::size_t usable = malloc_usable_size(block);
    if (usable > size && !reserve(budget, usable - size)) {
        std::free(block);
        release(budget, size);
        return nullptr;
    }
    return block;
}

void freeBlock(void* user, void* block) {
    if (!block) return;
    release(budgetOf(user), malloc_usable_size(block));
    std::free(block);
}

void* reallocate(void* user, void* old, std::size_t size) {
    if (!old) return allocate(user, size);
    const std::size_t held = malloc_usable_size(old);
    if (size <= held) return old;
    void* block = allocate(user, std::max(size, held + held / 2));
    if (!block) block = allocate(user, size);
    if (!block) return nullptr;
    std::memcpy(block, old, held);
    freeBlock(user, old);
    return block;
}

} // namespace

fz_context* newContext(MemoryBudget& budget, const fz_locks_context* locks, std::size_t storeBytes) {
    budget.callbacks = fz_alloc_context{&budget, allocate, reallocate, freeBlock};
    fz_context* ctx = fz_new_context(&budget.callbacks, locks, storeBytes);
    if (!ctx) throw std::bad_alloc();
    fz_set_warning_callback(ctx, silent, nullptr);
    fz_set_error_callback(ctx, silent, nullptr);
    return ctx;
}

fz_context* cloneContext(fz_context* base) {
    fz_context* ctx = fz_clone_context(base);
    if (!ctx) throw std::bad_alloc();
    fz_set_warning_callback(ctx, silent, nullptr);
    fz_set_error_callback(ctx, silent, nullptr);
    return ctx;
}

bool caughtOutOfMemory(fz_context* ctx) {
    return fz_caught(ctx) == FZ_ERROR_MEMORY;
}

} // namespace tessary::pdf
