/*
 * Reads a document's pages on reader threads while the calling thread collects the finished models
 * in page order. Readers claim page indexes from a shared counter, store each outcome under its
 * index and signal; the collector waits for index 0, then 1, and so on, taking each outcome out of
 * the map. The first failure it meets stops further claims and is rethrown once the readers are
 * joined.
 */
#include "analysis/read_pages.hpp"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "pdf/document.hpp"

namespace tessary {

namespace {

struct Slot {
    std::optional<PageModel> model;
    std::exception_ptr error;
};

// Pages read but not yet handed over, by index: memory grows with the pages read, never with
// the page count a file states.
struct Shared {
    int pages = 0;
    std::mutex mutex;
    std::condition_variable ready;
    std::map<int, Slot> done;
    std::exception_ptr lost;  // a page's result could not even be stored (out of memory)
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
};

void readerThread(const pdf::PdfSource& bytes, Shared& shared,
                  std::unique_ptr<pdf::Document> doc) {
    const int pages = shared.pages;
    for (;;) {
        // The atomic increment gives each index to one reader only. An index claimed after the
        // stop is dropped without a result, which is harmless because the collector has stopped
        // waiting or is woken by `lost`.
        int index = shared.next.fetch_add(1);
        if (index >= pages || shared.stop) return;
        try {
            // The result's map node is made here, so handing it over under the lock cannot fail.
            std::map<int, Slot> finished;
            Slot& result = finished[index];
            try {
                if (!doc) doc = pdf::Document::open(bytes);
                auto page = doc->page(index);
                result.model = readPage(*page, index);
            } catch (...) {
                // A page's failure is kept as its result, so the collector reports the earliest
                // damaged page rather than the one that happened to fail first.
                result.error = std::current_exception();
            }
            std::lock_guard lock(shared.mutex);
            // Merging relinks the existing node and allocates nothing.
            shared.done.merge(finished);
        } catch (...) {
            std::lock_guard lock(shared.mutex);
            shared.lost = std::current_exception();
            shared.stop = true;
        }
        shared.ready.notify_all();
    }
}

} // namespace

std::vector<PageModel> readPages(const pdf::PdfSource& bytes, int threads, const PageProgress& progress,
                                 const OpenedCallback& opened) {
    auto first = pdf::Document::open(bytes);
    const int pages = first->pageCount();
    if (opened) opened(pages, first->claimedPageCount());
    Shared shared;
    shared.pages = pages;
    // At least one reader, and no more than there are pages: 8 threads for 3 pages become 3. With
    // no pages the single reader claims index 0 and returns at once.
    threads = std::max(1, std::min(threads, pages));

    std::vector<std::thread> workers;
    // Counting starts at 1 because the thread below, which reuses the document already open, is
    // one of the readers: 4 threads mean 3 workers plus that one.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&bytes, &shared] { readerThread(bytes, shared, nullptr); });
    std::thread own([&bytes, &shared, doc = std::move(first)]() mutable {
        readerThread(bytes, shared, std::move(doc));
    });

    std::vector<PageModel> out;
    std::exception_ptr failure;
    for (int i = 0; i < pages && !failure; ++i) {
        if (progress) progress(i + 1, pages);
        std::unique_lock lock(shared.mutex);
        // `lost` must be part of the condition: a page whose result was not stored never appears
        // in the map, and the wait would not end.
        shared.ready.wait(lock, [&] { return shared.done.count(i) > 0 || shared.lost; });
        if (shared.lost) {
            failure = shared.lost;
            break;
        }
        // Extracting the node leaves this thread its sole owner, so the model can be moved out
        // after the lock is released.
        auto slot = shared.done.extract(i);
        lock.unlock();
        if (slot.mapped().error) {
            failure = slot.mapped().error;
            shared.stop = true;
        } else {
            try {
                out.push_back(std::move(*slot.mapped().model));
            } catch (...) {
                failure = std::current_exception();
                shared.stop = true;
            }
        }
    }
    // The readers hold references to `shared` and `bytes`, so they are joined before the failure
    // is rethrown.
    own.join();
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
    return out;
}

} // namespace tessary
