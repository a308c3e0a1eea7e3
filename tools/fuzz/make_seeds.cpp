// fuzz-seeds DIR [PLAN.pdf …]: the seed corpus, from our own fixture builders. DIR/pdf holds
// small plan sets (uncompressed, so mutations reach the content), crafted files and damaged
// ones; DIR/run a few of them for whole runs; DIR/takeoff holds the Takeoff results of the
// small and crafted sets, and of any plan sets named on the command line, as JSON for the
// writers.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "analysis/analyze_plan_set.hpp"
#include "common/file_bytes.hpp"
#include "damaged_pdf.hpp"
#include "hostile_pdf.hpp"
#include "odd_font_pdf.hpp"
#include "pdf/document.hpp"
#include "pdf_builder.hpp"
#include "result/takeoff_json.hpp"

namespace fs = std::filesystem;

namespace {

std::string drawnSheet(int rotate) {
    planset::PdfBuilder b;
    b.setCompress(false);
    auto& p = b.addPage({2448, 1584, rotate, 0, 0});
    p.text(2250, 160, 30, "GRADING PLAN");
    p.text(2250, 100, 40, "C-1");
    p.text(2250, 60, 12, "SCALE: 1\" = 30'");
    p.text(600, 800, 10, "CB-1");
    p.text(640, 760, 10, "CB-2", 90);
    p.text(300, 400, 9, "INSTALL 120 LF 6\" PVC SANITARY LATERAL");
    p.text(300, 380, 9, "RIM EL. 101.25  INV. 96.40");
    p.strokeColor({0.2, 0.2, 0.8});
    p.lineWidth(2);
    p.dash({6, 3});
    p.polyline({{100, 100}, {900, 700}, {1500, 300}});
    p.rect(1000, 1000, 200, 100, true);
    p.circle({500, 500}, 40);
    p.image(1800, 1200, 100, 80, 8, 8);
    p.inlineImage(1800, 1000, 50, 50);
    p.imageMask(1700, 900, 40, 40);
    p.form("0 0 m 10 10 l S", {1, 0, 0, 1, 50, 50});
    auto& q = b.addPage({2448, 1584, 0, 0, 0});
    q.text(2250, 100, 40, "C-2");
    q.text(300, 400, 9, "INSTALL 140 LF 6\" PVC SANITARY LATERAL");
    q.image(0, 0, 2448, 1584, 8, 8);
    auto bytes = b.build();
    return std::string(bytes.begin(), bytes.end());
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string takeoffJson(const std::string& pdf) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(pdf.begin(), pdf.end());
    return tessary::Json(tessary::analyzePlanSet(bytes, {"", "seed.pdf", 1}, {}, 1).result).dump();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fuzz-seeds DIR [PLAN.pdf ...]\n";
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir / "pdf");
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "takeoff");
    const std::map<std::string, std::string> pdfs = {
        {"drawn", drawnSheet(0)},
        {"drawn-rotated", drawnSheet(90)},
        {"zero-widths",
         planset::oddFontPdf(planset::OddFont::ZeroWidths, {{100, 700, 20, "ZERO"}})},
        {"widths-500",
         planset::oddFontPdf(planset::OddFont::Widths500, {{100, 700, 20, "IIII WWWW"}})},
        {"lone-surrogate",
         planset::oddFontPdf(planset::OddFont::LoneSurrogate, {{100, 700, 20, "LAKE~SIDE"}})},
        {"count-claimed", planset::pageTreeClaimingPdf("2147483647")},
        {"cyclic-tree", planset::cyclicPageTreePdf()},
        {"long-text", planset::longTextObjectPdf(2000)},
        {"repeated-paths", planset::repeatedContentPdf("1 2 m 3 4 l S\n", 1000)},
        {"nested-saves", planset::repeatedContentPdf("q 2 0 0 2 0 0 cm ", 1000)},
        {"empty-pages", planset::emptyPagesPdf(20)},
    };
    for (const auto& [name, bytes] : pdfs) {
        write(dir / "pdf" / (name + ".pdf"), bytes);
        write(dir / "takeoff" / (name + ".json"), takeoffJson(bytes));
    }
    // A whole run films a minute of video for each input, so its seeds are few: a drawn sheet,
    // and one damaged set for each way the mark-up once failed a set the engine read (a count
    // qpdf rejects, a loop it refuses, an object number at its limit, pages it cannot find).
    write(dir / "run" / "drawn.pdf", pdfs.at("drawn"));
    const std::set<std::string> runSeeds = {"count-too-low", "kids-loop",
                                            "object-number-at-int-max", "generation-mismatch"};
    const std::vector<planset::DamagedPdf> damaged = planset::damagedPlanSets();
    for (const planset::DamagedPdf& d : damaged) {
        write(dir / "pdf" / ("damaged-" + d.name + ".pdf"), d.bytes);
        if (runSeeds.count(d.name)) write(dir / "run" / ("damaged-" + d.name + ".pdf"), d.bytes);
    }
    for (int i = 2; i < argc; ++i) {
        auto bytes = tessary::readFileBytes(argv[i]);
        write(dir / "takeoff" / (fs::path(argv[i]).stem().string() + ".json"),
              takeoffJson(std::string(bytes->begin(), bytes->end())));
    }
    std::cout << fmt::format("{} PDF seeds, {} whole-run seeds and {} Takeoff seeds in {}\n",
                             pdfs.size() + damaged.size(), runSeeds.size() + 1,
                             pdfs.size() + static_cast<std::size_t>(argc - 2), dir.string());
    return 0;
}
