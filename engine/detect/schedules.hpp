// Schedules read off the sheets: one row per mark with its cells by column name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "detect/detection_context.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct ScheduleRow {
    std::string mark;                         // normalised
    std::map<std::string, std::string> cells; // column name -> cell text
    std::string schedule;                     // the title line's text
    std::string sheet;                        // sheet label
    Location loc;                             // the whole row
};

// Every schedule row of the set, page by page, table by table, top to bottom.
std::vector<ScheduleRow> readSchedules(const std::vector<PageModel>& pages,
                                       const std::vector<Sheet>& sheets);
std::vector<ScheduleRow> readSchedules(const DetectionContext& context);

// A cell's text, empty when the row has no such cell.
const std::string& scheduleCell(const ScheduleRow& row, const std::string& column);
// The quantity cell's digits read as a number; none when it has no digit.
std::optional<double> scheduleQuantity(const ScheduleRow& row);
// The size cell, else the width and height cells that are not empty, joined by " x ".
std::string scheduledSize(const ScheduleRow& row);
// Type, glazing, material and manufacturer that are not empty, joined by " · ".
std::string scheduledSpec(const ScheduleRow& row);

} // namespace tessary
