// Schedules read as they are drawn: the ruled lines of a table give its header, columns and
// rows, and the text in each cell fills them, on the sheet as it is displayed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drawing/page_drawing.hpp"
#include "page/page_model.hpp"

namespace tessary {

struct DrawnTableRow {
    std::string key;                          // the key cell as a mark (upper case, no spaces)
    std::map<std::string, std::string> cells; // column name -> the cell's lines joined
    Box box;                                  // page space, around the row's text
    std::string text;                         // the cells in column order, joined by two spaces
};

struct DrawnTable {
    std::string title;        // the schedule title over the header, or empty
    std::string keyHeader;    // the key column's header as printed ("Type Mark")
    bool keyedByRoom = false; // the only key is a room number
    bool countColumn = false; // a column states each row's quantity
    bool roomColumn = false;  // a column gives each row its room: every row is one item
    Box area;                 // page space: title (or header) to the last row
    std::vector<DrawnTableRow> rows;
};

// The item schedules drawn as ruled tables on a page, top to bottom as first met. A table is
// read when a header cell names its key (a mark, else a room number) and either a schedule
// title stands over it or its header also names sizes, types or counts; it ends where its
// column rules stop. Rows whose key cell reads as no mark are passed over.
std::vector<DrawnTable> readDrawnTables(const PageModel& page, const PageDrawing& drawing);

} // namespace tessary
