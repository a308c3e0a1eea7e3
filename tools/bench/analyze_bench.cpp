// The complete analysis against two references over the same file, side by side:
// pdf.js (pdfjs-dist under Node) merely extracting the text content of every page, and the
// bare MuPDF glyph pass. Usage: bench-analyze TESSARY PDFJS_SCRIPT PLAN.pdf
#include <fmt/format.h>

#include <cstdio>

#include "common/file_bytes.hpp"
#include "measure.hpp"
#include "pdf/document.hpp"

using namespace tessary;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TESSARY PDFJS_SCRIPT PLAN.pdf\n", argv[0]);
        return 2;
    }
    try {
        std::string tessaryCli = argv[1], script = argv[2], plan = argv[3];
        auto bytes = readFileBytes(plan);
        auto bare = bench::measureInChild([&] {
            auto doc = pdf::Document::open(bytes);
            for (int i = 0; i < doc->pageCount(); ++i)
                doc->page(i)->countGlyphs();
        });
        auto analyze = bench::measureCommand({tessaryCli, "analyze", "--json", plan});
        auto pdfjs = bench::measureCommand({"node", script, plan});
        fmt::print("{}\n", bench::describe("bare MuPDF glyph pass", bare));
        fmt::print("{}\n", bench::describe("tessary analyze --json (complete)", analyze));
        fmt::print("{}\n", bench::describe("pdf.js text content of every page", pdfjs));
        fmt::print("pdf.js / tessary analyze:     {:.2f}x faster (goal >= 5)\n",
                   pdfjs.seconds / analyze.seconds);
        fmt::print("tessary analyze / bare pass:  {:.2f} (goal <= 2.5)\n",
                   analyze.seconds / bare.seconds);
        fmt::print("peak memory of tessary analyze: {:.0f} MiB (goal < 1024)\n", analyze.peakMiB);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
