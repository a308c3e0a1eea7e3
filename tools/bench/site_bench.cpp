// The worker's site step (drawing of the scaled sheets read one operator at a time, polylines,
// model) against reading the pages into Page models, both on one thread; and the terrain grid
// alone against the whole site step.
// Usage: bench-site PLAN.pdf
#include <fmt/format.h>

#include <cstdio>

#include "analysis/analyze_plan_set.hpp"
#include "analysis/read_pages.hpp"
#include "common/file_bytes.hpp"
#include "measure.hpp"
#include "site/model/site_step.hpp"
#include "site/model/site_steps.hpp"

using namespace tessary;

namespace {

// Analyses one plan set once, then times four passes over the same bytes and analysis: page
// reading, the site step, the site step over every scaled sheet, and the terrain grid. An untimed
// site step comes first, because the grid pass takes its elevations, contours, bounds, pond plan
// and scale from that model. The times end as ratios to page reading and as the grid's share of
// the site step.
constexpr int kGridRepeats = 20;

// The site step reading the drawing of every sheet with a stated scale, not only of the
// grading sheets the model uses: the same model, for comparison.
SiteModel siteFromEveryScaledSheet(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                                   const Analysis& analysis) {
    // Opening the document is part of this function's time, as it is in the plain site step's
    // pass.
    auto document = pdf::Document::open(bytes);
    std::map<int, std::vector<DrawnPolyline>> drawings;
    for (const Sheet& sheet : analysis.result.sheets) {
        // A sheet skipped here gets no entry in drawings, not an empty one.
        if (!hasStatedScale(sheet)) continue;
        // Each sheet gets its own reader, so operators of one page never join the polylines of
        // another.
        PolylineReader reader;
        document->page(sheet.page)->operators([&](const pdf::Operation& op) { reader.add(op); });
        drawings[sheet.page] = joinPolylines(reader.finish());
    }
    return buildSiteModel({analysis.pages, analysis.result.sheets, analysis.result, drawings});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLAN.pdf\n", argv[0]);
        return 2;
    }
    try {
        auto bytes = readFileBytes(argv[1]);
        // The analysis the site step starts from, once, before any measured pass.
        Analysis analysis = analyzePlanSet(bytes, {"", "bench.pdf", 0});
        int scaled = 0, read = 0;
        for (const Sheet& sheet : analysis.result.sheets) {
            // The bool adds 0 or 1, so both sums are counts of sheets.
            scaled += hasStatedScale(sheet);
            read += drawingIsRead(sheet);
        }
        fmt::print("{}: {} sheets, {} with a stated scale, {} of them grading sheets whose "
                   "drawing the site step reads\n",
                   argv[1], analysis.result.sheets.size(), scaled, read);

        auto document = pdf::Document::open(bytes);
        std::optional<SiteModel> site = buildSite(*document, analysis.pages, analysis.result);
        // Everything below dereferences site, so a set without a model ends here with exit code 1.
        if (!site) throw std::runtime_error("the set gave no site model");
        fmt::print("site: {} frame sheets at {} ft/in, {} ties, {} elevations, {} contour lines\n",
                   site->source.sheets.size(), site->source.feetPerInch, site->ties.size(),
                   site->elevations.size(), site->contours.size());

        auto reading = bench::measureInChild([&] {
            if (readPages(bytes, 1).empty()) throw std::runtime_error("no pages");
        });
        auto step = bench::measureInChild([&] {
            // The pass opens its own document instead of using the one above, so its time includes
            // the opening.
            auto fresh = pdf::Document::open(bytes);
            if (!buildSite(*fresh, analysis.pages, analysis.result))
                throw std::runtime_error("no site");
        });
        auto everySheet = bench::measureInChild([&] {
            if (!siteIsUsable(siteFromEveryScaledSheet(bytes, analysis)))
                throw std::runtime_error("no site");
        });
        // The samples are gathered before the clock starts, so the grid pass times terrainGrid
        // alone.
        const std::vector<TerrainSample> samples = terrainSamples(site->elevations, site->contours);
        auto grid = bench::measureInChild([&] {
            for (int i = 0; i < kGridRepeats; ++i) {
                SiteGrid g = terrainGrid(samples, site->bounds, kSiteGridPoints, site->pondPlan,
                                         site->source.feetPerInch);
                if (g.z.empty()) throw std::runtime_error("no grid");
            }
        });
        // The pass covers all the repeats, so 0.4 s measured means 0.02 s for one grid; beside a
        // site step of 1 s that prints as a share of 2.0 %.
        const double gridSeconds = grid.seconds / kGridRepeats;
        fmt::print("{}\n", bench::describe("read into Page models (1 thread)", reading));
        fmt::print("{}\n", bench::describe("site step (1 thread)", step));
        fmt::print("{}\n", bench::describe("  the same reading every scaled sheet", everySheet));
        fmt::print("{:<44} {:>8.4f} s   ({} samples, mean of {})\n", "terrain grid 150 x 150",
                   gridSeconds, samples.size(), kGridRepeats);
        fmt::print("ratio site step / page reading:  {:.2f} (goal <= 0.75)\n",
                   step.seconds / reading.seconds);
        fmt::print("ratio with every scaled sheet read / page reading:  {:.2f}\n",
                   everySheet.seconds / reading.seconds);
        fmt::print("share of the grid in the site step: {:.1f} % (goal < 5 %)\n",
                   100 * gridSeconds / step.seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
