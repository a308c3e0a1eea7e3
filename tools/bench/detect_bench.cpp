// Item detection against page reading over the same file, side by side in one process.
// Usage: bench-detect PLAN.pdf
#include <fmt/format.h>

#include <chrono>
#include <cstdio>

#include "analysis/read_pages.hpp"
#include "common/file_bytes.hpp"
#include "detect/detect_items.hpp"
#include "sheets/sheet_index.hpp"

using namespace tessary;

namespace {

// Wall time of a single call. Results that must outlive the clock are assigned to variables
// outside the callable.
template <typename F> double secondsOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLAN.pdf\n", argv[0]);
        return 2;
    }
    try {
        auto bytes = readFileBytes(argv[1]);
        std::vector<PageModel> pages;
        // Both readings start from bytes already in memory, so loading the file is in neither
        // time. They fill the same vector, and detection works on the pages of the second reading.
        double readingOne = secondsOf([&] { pages = readPages(bytes, 1); });
        // The product reads and detects on the machine's two cores.
        double reading = secondsOf([&] { pages = readPages(bytes, 2); });
        // Indexed outside the clocks because detection needs the sheets as input; this time
        // appears in no printed figure.
        std::vector<Sheet> sheets = indexSheets(pages);
        DetectedItems detected;
        double detecting = secondsOf([&] { detected = detectItems(pages, sheets); });
        // Counts text lines over all pages, to show how much input the times stand for.
        std::size_t lines = 0;
        for (const PageModel& p : pages)
            lines += p.lines.size();
        fmt::print("{} pages, {} lines; {} items, {} schedule conflicts\n", pages.size(), lines,
                   detected.items.size(), detected.conflicts.size());
        fmt::print("{:<40} {:>8.3f} s\n", "read pages into Page models (1 thread)", readingOne);
        fmt::print("{:<40} {:>8.3f} s\n", "read pages into Page models (2 threads)", reading);
        fmt::print("{:<40} {:>8.3f} s\n", "detectItems (2 threads)", detecting);
        fmt::print("ratio detectItems / reading, 1-thread reading:  {:.2f} (goal <= 0.5)\n",
                   detecting / readingOne);
        fmt::print("ratio detectItems / reading, both on 2 threads: {:.2f}\n", detecting / reading);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
