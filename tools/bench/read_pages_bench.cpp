// Page reading against the bare MuPDF glyph pass over the same file, side by side.
// Usage: bench-read-pages PLAN.pdf
#include <fmt/format.h>

#include <cstdio>

#include "analysis/read_pages.hpp"
#include "common/file_bytes.hpp"
#include "measure.hpp"
#include "pdf/document.hpp"

using namespace tessary;

namespace {

// The baseline: opens the document and counts the glyphs of each page on one thread. Opening is
// part of the measured time.
void bareGlyphPass(const std::shared_ptr<const std::vector<unsigned char>>& bytes) {
    auto doc = pdf::Document::open(bytes);
    std::size_t glyphs = 0;
    for (int i = 0; i < doc->pageCount(); ++i)
        glyphs += doc->page(i)->countGlyphs();
    // An exception here makes the child exit with 1 and measureInChild throw, so a file without
    // glyphs ends the run instead of giving a meaningless ratio.
    if (glyphs == 0) throw std::runtime_error("no glyphs");
}

// Builds the models for the whole file; they are freed on return, still inside the timed pass.
void readAll(const std::shared_ptr<const std::vector<unsigned char>>& bytes, int threads) {
    std::vector<PageModel> pages = readPages(bytes, threads);
    if (pages.empty()) throw std::runtime_error("no pages");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLAN.pdf\n", argv[0]);
        return 2;
    }
    try {
        auto bytes = readFileBytes(argv[1]);
        // Opened in the parent just for the heading; the baseline opens the document again in its
        // child.
        int pages = pdf::Document::open(bytes)->pageCount();
        fmt::print("{}: {} pages, {:.1f} MiB\n", argv[1], pages, bytes->size() / 1048576.0);
        // The children inherit the file's bytes through fork, so loading it is not timed. Each
        // pass runs once, with no best of several rounds.
        auto bare = bench::measureInChild([&] { bareGlyphPass(bytes); });
        auto one = bench::measureInChild([&] { readAll(bytes, 1); });
        auto two = bench::measureInChild([&] { readAll(bytes, 2); });
        fmt::print("{}\n", bench::describe("bare MuPDF glyph pass (1 thread)", bare));
        fmt::print("{}\n", bench::describe("read into Page models (1 thread)", one));
        fmt::print("{}\n", bench::describe("read into Page models (2 threads)", two));
        // The goal applies to one thread on both sides; the two-thread ratio below is for
        // information.
        fmt::print("ratio page models / bare pass, 1 thread:  {:.2f} (goal <= 2)\n",
                   one.seconds / bare.seconds);
        fmt::print("ratio page models / bare pass, 2 threads: {:.2f}\n",
                   two.seconds / bare.seconds);
        // The larger of the two peaks, so 300 MiB on one thread and 420 MiB on two print 420.
        fmt::print("peak memory of page reading: {:.0f} MiB (goal < 1024)\n",
                   std::max(one.peakMiB, two.peakMiB));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
