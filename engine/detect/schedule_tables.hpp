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

// A column of a schedule drawn as a ruled table, named from its whole header cell (all its
// lines: "From Room: Number", "Type Mark"), in the languages of the sets read so far.
struct TableColumn {
    std::string name;
    // How surely the column holds the marks that tags repeat: 2 for a mark named as such
    // (MARK, TYPE MARK, TAG, SYMBOL, POS.), 1 for a number or id (NO., NUMBER, ID, DOOR),
    // 0 for any other column, a room number's included.
    int markRank = 0;
};
// The column a drawn header cell names: "room" for a room number, "mark", "qty", "size",
// "width", "height" …, else the cell's own text in lower case.
TableColumn tableColumn(std::string_view headerCell);
// True when a caption names a room (ROOM, RM., RAUM …): a number under it is a room number.
bool namesRoom(std::string_view text);
// A key of a drawn table's row (CW15, TW2072, 101A, A): upper case, white space removed; empty
// when the cell does not read as one.
std::string tableRowKey(std::string_view cell);

} // namespace tessary
