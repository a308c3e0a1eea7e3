// planset-scanned OUT.pdf [--megabytes N] [--dpi D] [--quality Q]: a plan set of full-sheet
// greyscale scans stored as JPEG, as scanners write them, each with a few stamped words; as
// many sheets as make a file of about N MiB. The same options always give the same bytes.
#include "jpeg.hpp"
#include "pdf_builder.hpp"
#include "scan_samples.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fmt/format.h>

namespace {

constexpr double kSheetWidth = 2448; // 34 × 22 in
constexpr double kSheetHeight = 1584;
// What a sheet adds besides its picture (page, content, image dictionary, cross-reference
// entries), and what the file holds besides its sheets (catalog, page tree, fonts, trailer).
constexpr std::size_t kSheetOverhead = 1000;
constexpr std::size_t kFileOverhead = 8000;

std::uint64_t sheetSeed(std::size_t sheet) {
    return 0x5CA7ull * 1000003 + sheet;
}

// The stamps a records clerk puts on a scanned sheet, in red over the picture.
void stamp(planset::PageBuilder& page, std::size_t sheet) {
    using planset::Font;
    const double x = 1500 + static_cast<double>(sheet * 37 % 200);
    const double y = 320 + static_cast<double>(sheet * 53 % 160);
    page.fillColor({0.75, 0.1, 0.1});
    page.strokeColor({0.75, 0.1, 0.1});
    page.lineWidth(3);
    page.rect(x - 12, y - 40, 420, 96);
    page.text(x, y + 20, 30, "RECORD DRAWING", 0, Font::HelveticaBold);
    page.text(x, y - 10, 14,
              fmt::format("SCANNED {:02}/{:02}/2019", 1 + sheet % 12, 1 + sheet % 28));
    page.text(x, y - 30, 12, "RECEIVED MAR 14 2019", 0, Font::Courier);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Write a plan set of scanned sheets (greyscale JPEG) of about a given size."};
    std::string out;
    double megabytes = 500;
    int dpi = 200;
    int quality = 75;
    app.add_option("out", out, "PDF file to write")->required();
    app.add_option("--megabytes", megabytes, "size of the file in MiB (default 500)")
        ->check(CLI::Range(1.0, 100000.0));
    app.add_option("--dpi", dpi, "samples per inch of the scans (default 200)")
        ->check(CLI::Range(20, 290));
    app.add_option("--quality", quality, "JPEG quality (default 75)")->check(CLI::Range(1, 100));
    CLI11_PARSE(app, argc, argv);

    try {
        const auto start = std::chrono::steady_clock::now();
        const auto size = planset::scanned::scanSize(dpi);
        const auto target = static_cast<std::size_t>(megabytes * 1024 * 1024);
        planset::PdfBuilder pdf;
        pdf.setTitle("HARBORSIDE CLINIC - RECORD DRAWINGS (SCANNED)");
        std::size_t expected = kFileOverhead;
        std::string samples;
        for (;;) {
            const std::size_t sheet = pdf.pageCount();
            planset::scanned::drawScan(samples, size, dpi, sheetSeed(sheet));
            std::string jpeg =
                planset::greyJpeg(samples, size.pixelsWide, size.pixelsHigh, quality);
            const std::size_t sheetBytes = jpeg.size() + kSheetOverhead;
            // Stop at the sheet count nearest the size asked for.
            if (sheet > 0 && expected + sheetBytes / 2 > target) break;
            planset::PageBuilder& page = pdf.addPage();
            page.jpegImage(0, 0, kSheetWidth, kSheetHeight, size.pixelsWide, size.pixelsHigh,
                           std::move(jpeg));
            stamp(page, sheet);
            expected += sheetBytes;
        }
        pdf.save(out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const auto bytes = std::filesystem::file_size(out);
        fmt::print("Wrote {}: {} scanned sheets ({} × {} samples), {} bytes ({:.1f} MiB) in "
                   "{:.1f} s.\n",
                   out, pdf.pageCount(), size.pixelsWide, size.pixelsHigh, bytes,
                   static_cast<double>(bytes) / (1024 * 1024), took.count());
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
    return 0;
}
