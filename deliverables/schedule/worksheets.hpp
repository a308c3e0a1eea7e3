// The four worksheets of the schedule workbook, each added to the workbook and filled.
#pragma once

#include <xlsxwriter.h>

#include "deliverables/schedule/cell_styles.hpp"
#include "result/takeoff.hpp"

namespace tessary::schedule {

void writeScheduleSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result);
void writeConflictsSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result);
void writeSiteDataSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result);
void writeSheetIndexSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result);

} // namespace tessary::schedule
