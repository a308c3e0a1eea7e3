// The complete analysis against two references over the same file, side by side, for each plan
// set given (one per PDF writer): pdf.js (pdfjs-dist under Node) merely extracting the text
// content of every page, and the bare MuPDF glyph pass (one thread); best of two rounds. Also
// what the second reading of the title blocks adds to it: the sheet index with and without it
// over the same Page models, on two threads as the analysis runs it; and what reading the
// drawings of the pages whose tables or tag shapes the text leaves unread adds to detection.
// Usage: bench-analyze TESSARY PDFJS_SCRIPT PLAN.pdf [PLAN.pdf …]
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "analysis/read_drawings.hpp"
#include "analysis/read_pages.hpp"
#include "common/file_bytes.hpp"
#include "common/pages_in_parallel.hpp"
#include "detect/detect_items.hpp"
#include "measure.hpp"
#include "pdf/document.hpp"
#include "sheets/sheet_index.hpp"

using namespace tessary;

namespace {

constexpr int kRounds = 2;

template <typename F> double bestSeconds(int rounds, F&& f) {
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The sheet index of every page with the second title-block reading, less the index's own
// rules alone, in seconds (best of five rounds each).
double titleBlockReadingSeconds(const std::vector<tessary::PageModel>& pages) {
    const double whole = bestSeconds(5, [&] { tessary::indexSheets(pages); });
    const double own = bestSeconds(5, [&] {
        auto sheets = tessary::collectByPage<tessary::Sheet>(
            pages.size(), [&](std::size_t p, std::vector<tessary::Sheet>& out) { out.push_back(tessary::readTitleBlock(pages[p])); });
        tessary::labelSheets(sheets);
    });
    return std::max(0.0, whole - own);
}

// Detection with the drawings it asks for (read from the file) less detection from the text
// alone, in seconds (best of three rounds each). The analysis reads the drawings on a second
// thread while the sheets are indexed, so this is the most they can add to its wall time.
double drawnReadingsSeconds(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                            const std::vector<tessary::PageModel>& pages) {
    const std::vector<tessary::Sheet> sheets = tessary::indexSheets(pages);
    const double withDrawings = bestSeconds(3, [&] {
        tessary::detectItems(pages, sheets, tessary::readDrawingsDetectionNeeds(bytes, pages));
    });
    const double textAlone = bestSeconds(3, [&] { tessary::detectItems(pages, sheets); });
    return std::max(0.0, withDrawings - textAlone);
}

void compare(const std::string& tessaryCli, const std::string& script, const std::string& plan) {
    auto bytes = readFileBytes(plan);
    // Rounds alternate the three passes; each figure is the best of its rounds, so a burst of
    // other work on the machine falls on one round, not on one side of a ratio.
    std::vector<bench::Measurement> bares, analyzes, pdfjss;
    for (int round = 0; round < kRounds; ++round) {
        bares.push_back(bench::measureInChild([&] {
            auto doc = pdf::Document::open(bytes);
            for (int i = 0; i < doc->pageCount(); ++i)
                doc->page(i)->countGlyphs();
        }));
        analyzes.push_back(bench::measureCommand({tessaryCli, "analyze", "--json", plan}));
        pdfjss.push_back(bench::measureCommand({"node", script, plan}));
    }
    const bench::Measurement bare = bench::best(bares), analyze = bench::best(analyzes),
                             pdfjs = bench::best(pdfjss);
    const std::vector<PageModel> pages = readPages(bytes, 2);
    const double reading = titleBlockReadingSeconds(pages);
    const double drawn = drawnReadingsSeconds(bytes, pages);
    fmt::print("-- {} ({:.1f} MiB, best of {} rounds)\n",
               std::filesystem::path(plan).filename().string(),
               static_cast<double>(bytes->size()) / 1048576.0, kRounds);
    fmt::print("{}\n", bench::describe("bare MuPDF glyph pass", bare));
    fmt::print("{}\n", bench::describe("tessary analyze --json (complete)", analyze));
    fmt::print("{}\n", bench::describe("pdf.js text content of every page", pdfjs));
    fmt::print("pdf.js / tessary analyze:          {:.2f}x faster (goal >= 6)\n",
               pdfjs.seconds / analyze.seconds);
    fmt::print("tessary analyze / bare pass, wall: {:.2f} (goal <= 1.5)\n",
               analyze.seconds / bare.seconds);
    fmt::print("tessary analyze / bare pass, CPU:  {:.2f} (goal <= 2)\n",
               analyze.cpuSeconds / bare.cpuSeconds);
    fmt::print("peak memory of tessary analyze:    {:.0f} MiB (goal < 400)\n", analyze.peakMiB);
    fmt::print("second title-block reading:        {:.0f} ms, {:.1f} % of tessary analyze (goal <= 5 %)\n",
               reading * 1000, 100 * reading / analyze.seconds);
    fmt::print("drawings read for detection:       {:.0f} ms, {:.1f} % of tessary analyze (goal <= 10 %)\n",
               drawn * 1000, 100 * drawn / analyze.seconds);
    // The next file's children must not inherit (and print again) what is still buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TESSARY PDFJS_SCRIPT PLAN.pdf [PLAN.pdf ...]\n", argv[0]);
        return 2;
    }
    try {
        for (int i = 3; i < argc; ++i)
            compare(argv[1], argv[2], argv[i]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
