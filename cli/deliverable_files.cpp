#include "deliverable_files.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "deliverables/discrepancies.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"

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

std::vector<fs::path> writeDeliverables(const TakeoffResult& result, const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        throw std::runtime_error("Could not create the folder " + dir.string() + ".");

    const std::string report = writeDiscrepancies(result);
    const std::vector<std::uint8_t> workbook = writeScheduleWorkbook(result);
    fs::path reportPath = dir / "Discrepancies.md";
    fs::path workbookPath = dir / "Schedule.xlsx";
    writeFileAtomically(reportPath, report.data(), report.size());
    writeFileAtomically(workbookPath, reinterpret_cast<const char*>(workbook.data()),
                        workbook.size());
    return {reportPath, workbookPath};
}

} // namespace tessary::cli
