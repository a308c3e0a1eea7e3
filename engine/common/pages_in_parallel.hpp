// Per-page work on two threads, results in page order: the same output as a plain
// loop over the pages, in about half the time on a large set.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tessary {

// Calls work(p, out) for every page index p, `out` being that page's own list, and returns
// the lists joined in page order. `work` must only read shared state. The first exception
// (in page order) is rethrown once both threads are done.
template <typename T, typename Work>
std::vector<T> collectByPage(std::size_t pageCount, const Work& work) {
    std::vector<std::vector<T>> perPage(pageCount);
    std::vector<std::exception_ptr> errors(pageCount);
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t p = next++; p < pageCount; p = next++) {
            try {
                work(p, perPage[p]);
            } catch (...) {
                errors[p] = std::current_exception();
            }
        }
    };
    if (pageCount > 1) {
        std::thread helper(run);
        run();
        helper.join();
    } else {
        run();
    }
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    std::vector<T> out;
    std::size_t total = 0;
    for (const auto& list : perPage) total += list.size();
    out.reserve(total);
    for (auto& list : perPage)
        for (T& x : list) out.push_back(std::move(x));
    return out;
}

} // namespace tessary
