#include "deliverable_files.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "deliverables/brand_assets.hpp"
#include "deliverables/discrepancies.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"
#include "deliverables/summary/summary_pdf.hpp"

namespace tessary::cli {

namespace fs = std::filesystem;

namespace {

void writeFileAtomically(const fs::path& path, const char* data, std::size_t size) {
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error("Could not write " + path.string() + ".");
        }
    }
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        throw std::runtime_error("Could not write " + path.string() + ".");
    }
}

} // namespace

std::vector<fs::path> writeDeliverables(const TakeoffResult& result,
                                        std::span<const unsigned char> planSet,
                                        std::int64_t elapsedMs, const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        throw std::runtime_error("Could not create the folder " + dir.string() + ".");

    const BrandAssets& assets = loadBrandAssets();
    const std::vector<unsigned char> overlay = writeOverlayPdf(planSet, result, assets);
    const std::vector<std::uint8_t> workbook = writeScheduleWorkbook(result);
    const std::string report = writeDiscrepancies(result);
    const std::vector<unsigned char> summary = writeSummaryPdf(result, assets, elapsedMs);
    fs::path overlayPath = dir / "Overlay.pdf";
    fs::path workbookPath = dir / "Schedule.xlsx";
    fs::path reportPath = dir / "Discrepancies.md";
    fs::path summaryPath = dir / "Summary.pdf";
    writeFileAtomically(overlayPath, reinterpret_cast<const char*>(overlay.data()), overlay.size());
    writeFileAtomically(workbookPath, reinterpret_cast<const char*>(workbook.data()),
                        workbook.size());
    writeFileAtomically(reportPath, report.data(), report.size());
    writeFileAtomically(summaryPath, reinterpret_cast<const char*>(summary.data()), summary.size());
    return {overlayPath, workbookPath, reportPath, summaryPath};
}

} // namespace tessary::cli
