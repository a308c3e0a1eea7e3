// Plan sets damaged the ways real files are (page trees that miscount or loop, cross-reference
// tables astray, object numbers at the limit): whatever the engine reads from such a file is
// marked up whole, every page it read in its place, and a run gives all five deliverables.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analysis/analyze_plan_set.hpp"
#include "app/pipeline/produce_deliverables.hpp"
#include "damaged_pdf.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "deliverables/pdf_reading.hpp"
#include "pdf/document.hpp"
#include "result/index_page_count.hpp"

namespace fs = std::filesystem;

namespace tessary {
namespace {

std::shared_ptr<const std::vector<unsigned char>> bytesOf(const std::string& pdf) {
    return std::make_shared<const std::vector<unsigned char>>(pdf.begin(), pdf.end());
}

// Each overlay page in its place: the index pages, then every page the engine read, each
// still holding the sheet number the engine read from it.
void expectEveryPageRead(const std::vector<unsigned char>& overlay, const TakeoffResult& result,
                         int indexPages) {
    const auto pages = testing::readPdf(overlay);
    const std::size_t total = std::size_t(indexPages) + result.sheets.size();
    ASSERT_EQ(pages.size(), total);
    for (const Sheet& sheet : result.sheets) {
        const auto& page = pages[std::size_t(indexPages + sheet.page)];
        EXPECT_TRUE(testing::findText(
            page, fmt::format("Overlay page {} of {}", indexPages + sheet.page + 1, total)));
        if (sheet.number.rfind("C-", 0) == 0) {
            EXPECT_TRUE(testing::findText(page, sheet.number));
        }
    }
}

TEST(DamagedPlanSets, WhatTheEngineReadsIsMarkedUpWithEveryPageItRead) {
    int read = 0;
    for (const planset::DamagedPdf& damaged : planset::damagedPlanSets()) {
        SCOPED_TRACE(damaged.name);
        Analysis analysis;
        try {
            analysis =
                analyzePlanSet(bytesOf(damaged.bytes), {"", damaged.name + ".pdf", 1}, {}, 1);
        } catch (const pdf::PdfError&) {
            continue; // refused in one sentence of the engine's, before any mark-up
        }
        ++read;
        const TakeoffResult& result = analysis.result;
        std::vector<unsigned char> overlay;
        ASSERT_NO_THROW(overlay = writeOverlayPdf(
                            std::vector<unsigned char>(damaged.bytes.begin(), damaged.bytes.end()),
                            result, loadBrandAssets()));
        int status = -1;
        const std::string check = testing::runOnPdf("qpdf --check", overlay, &status);
        EXPECT_EQ(status, 0) << check;
        expectEveryPageRead(overlay, result, indexPageCount(result));
    }
    // The check means something only while the engine reads most of them.
    EXPECT_GT(read, 20);
}

// Each kind of damage that once spoiled a run the engine had read: the PDF library could not
// take the file as it was, found other pages in it than the engine, or pages it could not mark.
class DamagedPlanSetRun : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedPlanSetRun, GivesFiveDeliverablesAndAnOverlayOfEverySheetRead) {
    std::string bytes;
    for (const planset::DamagedPdf& damaged : planset::damagedPlanSets())
        if (damaged.name == GetParam()) bytes = damaged.bytes;
    ASSERT_FALSE(bytes.empty());
    const fs::path dir =
        fs::temp_directory_path() / fmt::format("tessary-damaged-{}-{}", getpid(), GetParam());
    fs::create_directories(dir);
    const fs::path file = dir / "Lot F.pdf";
    std::ofstream(file, std::ios::binary) << bytes;

    FinishedRun run;
    try {
        run = produceDeliverables({file.string(), "Lot F.pdf", std::int64_t(bytes.size())}, "", {},
                                  {TESSARY_CLI, "worker"});
    } catch (const std::runtime_error& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(run.manifest.size(), 5u);
    EXPECT_EQ(run.indexCount, indexPageCount(run.result));
    expectEveryPageRead(run.files.at("Overlay.pdf").bytes(), run.result, run.indexCount);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ThatOnceFailed, DamagedPlanSetRun,
                         ::testing::Values("count-too-high", "count-too-low",
                                           "revision-adds-page-count-unchanged", "kids-loop",
                                           "pages-node-typed-page", "generation-mismatch",
                                           "no-xref", "object-number-at-int-max"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace tessary
