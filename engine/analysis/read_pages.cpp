#include "analysis/read_pages.hpp"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "pdf/document.hpp"

namespace tessary {

namespace {

struct Slot {
    std::optional<PageModel> model;
    std::exception_ptr error;
    bool done = false;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<Slot> slots;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
};

void readerThread(const std::shared_ptr<const std::vector<unsigned char>>& bytes, Shared& shared,
                  std::unique_ptr<pdf::Document> doc) {
    const int pages = static_cast<int>(shared.slots.size());
    for (;;) {
        int index = shared.next.fetch_add(1);
        if (index >= pages || shared.stop) return;
        Slot result;
        try {
            if (!doc) doc = pdf::Document::open(bytes);
            auto page = doc->page(index);
            result.model = readPage(*page, index);
        } catch (...) {
            result.error = std::current_exception();
        }
        {
            std::lock_guard lock(shared.mutex);
            shared.slots[static_cast<std::size_t>(index)] = std::move(result);
            shared.slots[static_cast<std::size_t>(index)].done = true;
        }
        shared.ready.notify_all();
    }
}

} // namespace

std::vector<PageModel> readPages(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                                 int threads, const PageProgress& progress,
                                 const OpenedCallback& opened) {
    auto first = pdf::Document::open(bytes);
    const int pages = first->pageCount();
    if (opened) opened(pages);
    Shared shared;
    shared.slots.resize(static_cast<std::size_t>(pages));
    threads = std::max(1, std::min(threads, pages));

    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&bytes, &shared] { readerThread(bytes, shared, nullptr); });
    std::thread own([&bytes, &shared, doc = std::move(first)]() mutable {
        readerThread(bytes, shared, std::move(doc));
    });

    std::vector<PageModel> out;
    out.reserve(static_cast<std::size_t>(pages));
    std::exception_ptr failure;
    for (int i = 0; i < pages && !failure; ++i) {
        if (progress) progress(i + 1, pages);
        std::unique_lock lock(shared.mutex);
        Slot& slot = shared.slots[static_cast<std::size_t>(i)];
        shared.ready.wait(lock, [&] { return slot.done; });
        if (slot.error) {
            failure = slot.error;
            shared.stop = true;
        } else {
            out.push_back(std::move(*slot.model));
            slot.model.reset();
        }
    }
    own.join();
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
    return out;
}

} // namespace tessary
