// A worksheet laid out as a table of keyed columns: the header block and the rows under it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <xlsxwriter.h>

#include "deliverables/schedule/cell_styles.hpp"

namespace tessary::schedule {

struct Column {
    std::string_view head;
    std::string_view key;
    double width; // in characters
};

using Columns = std::vector<Column>;

// Throws std::runtime_error with the library's message when a call failed.
void check(lxw_error error);

// Text as a cell can hold it (the format's limit on cell text length).
std::string cellText(std::string_view text);

lxw_worksheet* addWorksheet(lxw_workbook* workbook, std::string_view name);

// Widths, merged title and disclaimer rows, the head row, frozen panes, page header and
// footer, and page setup. Returns the index (from 0) of the first data row.
lxw_row_t writeSheetHeader(lxw_worksheet* sheet, StyleBook& styles, std::string_view title,
                           const Columns& columns, std::string_view planSetName);

// The page header codes: the plan-set name on the left (every "&" doubled, shortened to the
// format's 255-character limit), the disclaimer's first clause on the right.
std::string pageHeaderCodes(std::string_view planSetName);

// One row of a table: a value and a look per column, written across every column so that
// empty cells keep the row's look.
class TableRow {
public:
    TableRow(const Columns& columns, const CellStyle& look);

    void text(std::string_view key, std::string_view value);
    void number(std::string_view key, double value, std::string_view numFormat = {});
    CellStyle& style(std::string_view key);

    void write(lxw_worksheet* sheet, StyleBook& styles, lxw_row_t row) const;

private:
    struct Cell {
        std::variant<std::monostate, std::string, double> value;
        CellStyle style;
    };
    std::size_t index(std::string_view key) const;

    const Columns& columns_;
    std::vector<Cell> cells_;
};

} // namespace tessary::schedule
