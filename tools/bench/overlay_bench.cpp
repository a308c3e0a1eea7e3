// Writing Overlay.pdf for the dense 300-sheet set against a plain qpdf rewrite of the same file
// with object streams, side by side; the overlay's size against the plan set's (dense and
// example sets); and Summary.pdf for a large result against the analysis of the example set.
// Usage: bench-overlay TESSARY DENSE.pdf EXAMPLE.pdf
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/file_bytes.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "large_result.hpp"
#include "measure.hpp"
#include "result/takeoff_json.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

// The takeoff result of a plan set, from `tessary analyze --json`, stored beside the outputs.
fs::path analyzeToJson(const std::string& tessary, const std::string& pdf, const fs::path& json) {
    const std::string command =
        fmt::format("'{}' analyze --json '{}' > '{}'", tessary, pdf, json.string());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("tessary analyze failed on " + pdf);
    return json;
}

void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + path.string());
}

// writeOverlayPdf timed in a child process, the plan set's bytes and result read before the
// clock starts; with `out`, the overlay is also saved there after the clock stops.
bench::Measurement overlayPass(const std::string& pdf, const fs::path& json,
                               const fs::path& out = {}) {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    TakeoffResult result;
    std::vector<unsigned char> overlay;
    return bench::measureInChild(
        [&] {
            overlay = writeOverlayPdf(*bytes, result, loadBrandAssets());
            if (overlay.empty()) throw std::runtime_error("empty overlay");
        },
        [&] {
            bytes = readFileBytes(pdf);
            result = Json::parse(std::ifstream(json)).get<TakeoffResult>();
            loadBrandAssets();
        },
        [&] {
            if (!out.empty()) writeBytes(out, overlay);
        });
}

std::string describeWithCpu(const std::string& name, const bench::Measurement& m) {
    return fmt::format("{}   CPU {:.3f} s", bench::describe(name, m), m.cpuSeconds);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TESSARY DENSE.pdf EXAMPLE.pdf\n", argv[0]);
        return 2;
    }
    try {
        const std::string tessary = argv[1], dense = argv[2], example = argv[3];
        const fs::path dir =
            fs::temp_directory_path() / fmt::format("tessary-bench-overlay-{}", getpid());
        fs::create_directories(dir);
        const fs::path denseJson = analyzeToJson(tessary, dense, dir / "dense.json");
        const fs::path exampleJson = analyzeToJson(tessary, example, dir / "example.json");

        // Rounds alternate the two passes so both see the same machine load.
        std::vector<bench::Measurement> overlays, rewrites;
        for (int round = 0; round < kRounds; ++round) {
            overlays.push_back(overlayPass(dense, denseJson));
            rewrites.push_back(bench::measureCommand(
                {"qpdf", "--object-streams=generate", dense, (dir / "dense-qpdf.pdf").string()}));
        }
        const bench::Measurement overlay = bench::best(overlays), rewrite = bench::best(rewrites);
        overlayPass(dense, denseJson, dir / "dense-overlay.pdf");
        const double denseSize = double(fs::file_size(dense));
        const double denseOverlay = double(fs::file_size(dir / "dense-overlay.pdf"));
        fmt::print("{}\n", describeWithCpu("writeOverlayPdf, dense 300-sheet set", overlay));
        fmt::print("{}\n", describeWithCpu("qpdf --object-streams=generate, same file", rewrite));
        fmt::print(
            "ratio overlay / qpdf rewrite: {:.2f} in time, {:.2f} in CPU time (goal <= 1.5)\n",
            overlay.seconds / rewrite.seconds, overlay.cpuSeconds / rewrite.cpuSeconds);
        fmt::print("peak memory of writeOverlayPdf: {:.0f} MiB (goal < 1024)\n", overlay.peakMiB);
        fmt::print("dense overlay {:.1f} MiB against the plan set's {:.1f} MiB: {:+.1f} %\n",
                   denseOverlay / 1048576, denseSize / 1048576,
                   (denseOverlay / denseSize - 1) * 100);
        std::fflush(stdout); // before the next child is forked

        overlayPass(example, exampleJson, dir / "example-overlay.pdf");
        const double exampleSize = double(fs::file_size(example));
        const double exampleOverlay = double(fs::file_size(dir / "example-overlay.pdf"));
        fmt::print("example overlay {:.0f} KB against the plan set's {:.0f} KB: {:+.0f} KB (goal "
                   "<= 10 % + 300 KB = "
                   "{:.0f} KB)\n",
                   exampleOverlay / 1000, exampleSize / 1000, (exampleOverlay - exampleSize) / 1000,
                   (exampleSize * 0.1 + 300000) / 1000);
        std::fflush(stdout);

        TakeoffResult large;
        const auto summary = bench::measureInChild(
            [&] {
                if (writeSummaryPdf(large, loadBrandAssets(), 125000).empty())
                    throw std::runtime_error("empty");
            },
            [&] {
                large = bench::largeResult(5000, 500);
                loadBrandAssets();
            });
        const auto analyze = bench::measureCommand({tessary, "analyze", "--json", example});
        fmt::print("{}\n",
                   bench::describe("writeSummaryPdf (5,000 items, 500 conflicts)", summary));
        fmt::print("{}\n", bench::describe("tessary analyze of the example set", analyze));
        fmt::print("ratio summary / analyze: {:.2f} (goal < 1)\n",
                   summary.seconds / analyze.seconds);
        fs::remove_all(dir);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
