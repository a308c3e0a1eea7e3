/*
 * Produces the five deliverables in memory and only then writes them with one writeFolder call, so
 * a generator that throws leaves the folder untouched. The overlay is made first because the
 * walkthrough is rendered from it as well.
 */
#include "deliverable_files.hpp"

#include "app/folders/deliverables_folder.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/discrepancies.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "result/index_page_count.hpp"
#include "site/walkthrough/render_sheet_walkthrough.hpp"

namespace tessary::cli {

namespace fs = std::filesystem;

namespace {

FileBytes shared(std::vector<unsigned char> bytes) {
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

} // namespace

std::vector<fs::path> writeDeliverables(const TakeoffResult& result, const FileBytes& planSet,
                                        std::int64_t elapsedMs, const fs::path& dir,
                                        const std::function<void(const std::string&)>& progress) {
    const BrandAssets& assets = loadBrandAssets();
    const FileBytes overlay = shared(writeOverlayPdf(*planSet, result, assets));
    const std::string report = writeDiscrepancies(result);
    DeliverableBytes files;
    files["Overlay.pdf"] = overlay;
    files["Schedule.xlsx"] = shared(writeScheduleWorkbook(result));
    // The two iterators select the vector's range constructor, which copies the report byte for
    // byte.
    files["Discrepancies.md"] = shared({report.begin(), report.end()});
    files["Summary.pdf"] = shared(writeSummaryPdf(result, assets, elapsedMs));
    files["Walkthrough.mp4"] = shared(site::renderSheetWalkthrough(
        overlay, result, indexPageCount(result),
        [&](int, int, const std::string& message) {
            // `progress` may be empty, and calling an empty std::function would throw. Only the
            // text is passed on, not the two numbers.
            if (progress) progress(message);
        }));
    writeFolder(dir, files);
    std::vector<fs::path> written;
    // The paths come from kDeliverableNames, not from the map, so the keys above must match those
    // names.
    for (std::string_view name : kDeliverableNames) written.push_back(dir / name);
    return written;
}

} // namespace tessary::cli
