/*
 * Writes the comparison into a temporary .xlsx file through libxlsxwriter and hands back its
 * bytes. Each worksheet follows the same path: the header and headline are written, one row is
 * filled per change, and the filter range is closed over the rows. The worksheets share one style
 * book, and their column tables tie each cell to its heading through a short key. The workbook
 * must be closed before the file is read, because closing is what writes it.
 */
#include "deliverables/changes/changes_workbook.hpp"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <xlsxwriter.h>

#include "common/numbers.hpp"
#include "deliverables/brand.hpp"
#include "deliverables/changes/changes_markdown.hpp"
#include "deliverables/schedule/cell_styles.hpp"
#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/temp_file.hpp"

namespace tessary {

namespace {

using namespace schedule;

// Deleter for a workbook abandoned by an exception. On the normal path ownership is released to
// workbook_close, so this does not run.
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The row between the disclaimer and the head row carries the comparison's one sentence.
constexpr lxw_row_t kHeadlineRow = 2;

// Each entry gives the heading, the key by which the row code addresses the cell, and the width. A
// key changed here must change in the matching writer too. Keys are per table: "c" is the first
// column here but the last in the totals table.
const Columns kSheetColumns = {
    {"Change", "c", 13},
    {"Sheet", "s", 12},
    {"Title", "t", 46},
    {"Older sheet", "o", 13},
    {"Page in newer set", "p", 12},
    {"Page in older set", "q", 12},
};
const Columns kCountColumns = {
    {"Change", "c", 11},
    {"Item", "i", 44},
    {"Category", "g", 24},
    {"Before", "b", 16},
    {"After", "a", 16},
    {"#", "n", 6},
    {"Where (sheet @ inches from top-left)", "w", 44},
};
const Columns kConflictColumns = {
    {"Change", "c", 12},   {"What conflicts", "h", 70},
    {"Severity", "s", 10}, {"Older id", "o", 10},
    {"Newer id", "n", 10}, {"Where (sheet @ inches from top-left)", "w", 44},
};
const Columns kTotalColumns = {
    {"Category", "g", 30},
    {"Before", "b", 34},
    {"After", "a", 34},
    {"Changed", "c", 10},
};

// Two words need their own phrase; the others just get a capital. The arithmetic expects a
// lower-case ASCII first letter: for "added", 'a' - 'a' + 'A' gives 'A', hence "Added".
std::string changeWord(const std::string& change) {
    if (change == "unchecked") return "Not checked";
    if (change == "open") return "Still open";
    std::string word = change;
    if (!word.empty()) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Items carry only a category key, so the printed label is borrowed from the totals. A category
// without a total shows its key.
std::string categoryLabel(const std::string& key, const Comparison& c) {
    for (const TotalChange& t : c.totals)
        if (t.category == key) return t.label;
    return key;
}

// Adds the worksheet with its header and headline; returns the first data row.
lxw_row_t startSheet(lxw_workbook* workbook, StyleBook& styles, lxw_worksheet*& sheet,
                     const char* name, const Columns& columns, const Comparison& c) {
    // The new worksheet goes back to the caller through the reference parameter, since the return
    // value is taken by the row number.
    sheet = addWorksheet(workbook, name);
    const lxw_row_t first =
        writeSheetHeader(sheet, styles, fmt::format("Changes: {}", name), columns, c.after.name);
    CellStyle bold;
    bold.bold = true;
    // The headline goes in after the shared header, into a row that the header leaves for it, with
    // the full stop that the Markdown form also adds.
    check(worksheet_write_string(sheet, kHeadlineRow, 0, cellText(c.headline + ".").c_str(),
                                 styles.format(bold)));
    return first;
}

// `next` is the row after the last one written. If it still equals `first`, there were no rows, so
// the `none` sentence takes one and the filter range keeps a row below the head. With first 4 and
// three changes, next is 7 and the filter covers zero-based rows 3 to 6; with no changes it covers
// rows 3 to 4.
void finishSheet(lxw_worksheet* sheet, lxw_row_t first, lxw_row_t next, const Columns& columns,
                 const char* none) {
    if (next == first) {
        check(worksheet_write_string(sheet, next, 0, none, nullptr));
        ++next;
    }
    check(worksheet_autofilter(sheet, first - 1, 0, next - 1,
                               static_cast<lxw_col_t>(columns.size() - 1)));
}

void writeSheets(lxw_workbook* workbook, StyleBook& styles, const Comparison& c) {
    lxw_worksheet* sheet = nullptr;
    const lxw_row_t first = startSheet(workbook, styles, sheet, "Sheets", kSheetColumns, c);
    lxw_row_t row = first;
    for (const SheetChange& s : c.sheets) {
        TableRow cells(kSheetColumns, dataCell());
        cells.text("c", changeWord(s.change));
        cells.text("s", s.after ? s.after->label : s.before->label);
        cells.text("t", s.title);
        // Cells of a missing side are not set, so an added sheet has no older label or page. Pages
        // are stored from zero and shown from one.
        if (s.before) {
            cells.text("o", s.before->label);
            cells.number("q", s.before->page + 1);
        }
        if (s.after) cells.number("p", s.after->page + 1);
        cells.write(sheet, styles, row++);
    }
    finishSheet(sheet, first, row, kSheetColumns, "Neither set has sheets.");
}

void writeCounts(lxw_workbook* workbook, StyleBook& styles, const Comparison& c) {
    lxw_worksheet* sheet = nullptr;
    const lxw_row_t first = startSheet(workbook, styles, sheet, "Counts", kCountColumns, c);
    lxw_row_t row = first;
    for (const ItemChange& i : c.items) {
        TableRow cells(kCountColumns, wrappedDataCell());
        // The number and place come from the newer set when the item is there, otherwise from the
        // older one. An item must therefore have at least one side.
        const ItemSide& shown = i.after ? *i.after : *i.before;
        cells.text("c", changeWord(i.change));
        cells.text("i", i.mark.empty() ? i.description : i.mark + " " + i.description);
        cells.text("g", categoryLabel(i.category, c));
        cells.text("b", i.before ? countText(*i.before) : "");
        cells.text("a", i.after ? countText(*i.after) : "");
        cells.number("n", shown.n);
        cells.text("w", formatLocation(shown.loc));
        cells.write(sheet, styles, row++);
    }
    finishSheet(sheet, first, row, kCountColumns, "No counts changed.");
}

void writeConflicts(lxw_workbook* workbook, StyleBook& styles, const Comparison& c) {
    lxw_worksheet* sheet = nullptr;
    const lxw_row_t first = startSheet(workbook, styles, sheet, "Conflicts", kConflictColumns, c);
    lxw_row_t row = first;
    for (const ConflictChange& k : c.conflicts) {
        TableRow cells(kConflictColumns, wrappedDataCell());
        cells.text("c", changeWord(k.change));
        cells.text("h", k.headline);
        // Any severity other than "high" is shown as medium.
        cells.text("s", k.severity == "high" ? "High" : "Medium");
        if (k.before) cells.text("o", k.before->id);
        if (k.after) cells.text("n", k.after->id);
        // The place follows the newer side where there is one; a resolved conflict falls back to
        // its place in the older set. The cell is not set when that side has no location.
        const ConflictSide& shown = k.after ? *k.after : *k.before;
        if (shown.loc) cells.text("w", formatLocation(*shown.loc));
        cells.write(sheet, styles, row++);
    }
    finishSheet(sheet, first, row, kConflictColumns, "Neither set has conflicts.");
}

void writeTotals(lxw_workbook* workbook, StyleBook& styles, const Comparison& c) {
    lxw_worksheet* sheet = nullptr;
    const lxw_row_t first = startSheet(workbook, styles, sheet, "Totals", kTotalColumns, c);
    lxw_row_t row = first;
    // Unlike the Markdown list, this sheet keeps the unchanged totals too and marks the changed
    // ones in the last column.
    for (const TotalChange& t : c.totals) {
        TableRow cells(kTotalColumns, dataCell());
        cells.text("g", t.label);
        cells.text("b", t.before.empty() ? "not shown" : t.before);
        cells.text("a", t.after.empty() ? "not shown" : t.after);
        cells.text("c", t.changed ? "Yes" : "");
        cells.write(sheet, styles, row++);
    }
    finishSheet(sheet, first, row, kTotalColumns, "Neither set shows a total.");
}

} // namespace

std::vector<std::uint8_t> writeChangesWorkbook(const Comparison& comparison) {
    try {
        // Declared before the workbook so that it is destroyed after it: on an exception the
        // workbook is freed while the temporary file object still exists.
        TempFile file("tessary-changes");
        std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new(file.path().c_str()));
        if (!workbook) check(LXW_ERROR_MEMORY_MALLOC_FAILED);

        // The properties below hold bare pointers into these two strings, so they are named locals
        // that outlive the call and not temporaries.
        std::string creator = fmt::format("{} · {}", kProductName, kPoweredBy);
        std::string title = fmt::format("Changes — {}", comparison.after.name);
        lxw_doc_properties properties{};
        properties.title = title.data();
        properties.author = creator.data();
        // A fixed creation time keeps the bytes the same for the same comparison.
        const std::int64_t ms = parseIsoUtcMs(comparison.after.finishedAt);
        // The parser gives milliseconds while the property takes seconds, so 1500 becomes 1. A
        // result of -1 means the text was not a stored time.
        properties.created = ms == -1 ? 0 : static_cast<std::time_t>(ms / 1000);
        check(workbook_set_properties(workbook.get(), &properties));

        StyleBook styles(workbook.get());
        writeSheets(workbook.get(), styles, comparison);
        writeCounts(workbook.get(), styles, comparison);
        writeConflicts(workbook.get(), styles, comparison);
        writeTotals(workbook.get(), styles, comparison);
        // workbook_close writes the file and frees the workbook, even when it fails. Ownership is
        // released first so that the deleter cannot free it a second time.
        check(workbook_close(workbook.release()));
        return file.read();
    } catch (const std::runtime_error&) {
        throw std::runtime_error("Changes.xlsx could not be written.");
    }
}

} // namespace tessary
