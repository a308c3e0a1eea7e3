#include "deliverables/schedule/schedule_workbook.hpp"

#include <ctime>
#include <fmt/format.h>
#include <memory>
#include <string>

#include <xlsxwriter.h>

#include "common/numbers.hpp"
#include "deliverables/brand.hpp"
#include "deliverables/schedule/cell_styles.hpp"
#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/temp_file.hpp"
#include "deliverables/schedule/worksheets.hpp"

namespace tessary {

namespace {

struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// finishedAt in whole seconds; 0 (the time of writing) when it is not a stored time.
std::time_t createdTime(const std::string& finishedAt) {
    const int64_t ms = parseIsoUtcMs(finishedAt);
    return ms == -1 ? 0 : static_cast<std::time_t>(ms / 1000);
}

} // namespace

std::vector<std::uint8_t> writeScheduleWorkbook(const TakeoffResult& result) {
    schedule::TempFile file("tessary-schedule");
    // Each row goes to the file once the next one begins, with its text inline: the workbook
    // never holds every cell in memory and skips the shared-string table. Every worksheet is
    // therefore written strictly top to bottom.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookFree> workbook(
        workbook_new_opt(file.path().c_str(), &options));
    if (!workbook) schedule::check(LXW_ERROR_MEMORY_MALLOC_FAILED);

    std::string creator = fmt::format("{} · {}", kProductName, kPoweredBy);
    std::string title = fmt::format("Schedule — {}", result.planSet.name);
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.author = creator.data();
    properties.created = createdTime(result.finishedAt);
    schedule::check(workbook_set_properties(workbook.get(), &properties));

    schedule::StyleBook styles(workbook.get());
    schedule::writeScheduleSheet(workbook.get(), styles, result);
    schedule::writeConflictsSheet(workbook.get(), styles, result);
    schedule::writeSiteDataSheet(workbook.get(), styles, result);
    schedule::writeSheetIndexSheet(workbook.get(), styles, result);

    // Closing writes the file and frees the workbook, whether or not it succeeds.
    schedule::check(workbook_close(workbook.release()));
    return file.read();
}

} // namespace tessary
