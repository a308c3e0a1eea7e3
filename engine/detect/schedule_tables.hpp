// The vocabulary of schedules: their titles, their column headers and the marks in their rows.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// True when a line reads as the title of a window, door, structure or sign schedule.
bool isScheduleTitle(std::string_view text);
// The column a header cell names ("mark", "width", "qty" …), or the cell's own text in
// lower case when it names none of them.
std::string scheduleColumnName(std::string_view headerCell);
// True when a header cell names the mark column (the cell that makes a row a header).
bool isMarkHeader(std::string_view headerCell);
// True when a body cell reads as a mark (W-1, 101A, CB-12, A).
bool isScheduleRowMark(std::string_view cell);

} // namespace tessary
