/*
 * Lays out the parts that the schedule worksheets share: the header block with its page setup, and
 * rows whose cells are addressed by column key. writeSheetHeader runs first on a new worksheet and
 * returns the first data row. A TableRow then collects values and looks in memory, in whatever
 * order they are set, and write sends them out from left to right. Library errors pass through
 * check and become exceptions, so a failed call ends the whole export.
 */
#include "deliverables/schedule/sheet_table.hpp"

#include <fmt/format.h>
#include <stdexcept>

#include "deliverables/brand.hpp"

namespace tessary::schedule {

namespace {

// Row numbers count from 0. Row 2 stays empty between the disclaimer and the head row, and the
// header rows must be written in rising order because the workbook streams rows out.
constexpr lxw_row_t kTitleRow = 0;
constexpr lxw_row_t kDisclaimerRow = 1;
constexpr lxw_row_t kHeadRow = 3;
constexpr lxw_row_t kFirstDataRow = 4;
constexpr double kHeadRowHeight = 22;
constexpr std::size_t kHeaderFooterLimit = 255;
constexpr std::size_t kCellTextLimit = 32767;

// In UTF-8 the bytes after the first of a multi-byte character have the form 10xxxxxx. Counting
// the other bytes therefore counts code points.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!isContinuationByte(c)) ++n;
    return n;
}

// The first `limit` code points of `text`.
std::string_view firstCodePoints(std::string_view text, std::size_t limit) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuationByte(text[i])) continue;
        // The cut falls just before the first byte of the code point after the limit, so a
        // character is never split. With limit 2, "é·x" is cut at byte 4, after two characters of
        // two bytes each.
        if (seen == limit) return text.substr(0, i);
        ++seen;
    }
    return text;
}

CellStyle titleStyle() {
    CellStyle s;
    s.fontName = "Georgia";
    s.fontSize = 14;
    return s;
}

CellStyle disclaimerStyle() {
    CellStyle s;
    s.fontName = "Calibri";
    s.fontSize = 9;
    s.italic = true;
    s.fontColor = kDisclaimerInk;
    return s;
}

CellStyle headStyle() {
    CellStyle s;
    s.bold = true;
    s.fontColor = kHeadInk;
    s.solidFill = kHeadFill;
    s.bottomBorder = LXW_BORDER_MEDIUM;
    s.bottomBorderColor = kHeadRule;
    s.verticalAlign = LXW_ALIGN_VERTICAL_CENTER;
    s.wrap = true;
    return s;
}

// &L, &C and &R open the left, centre and right sections, and &P and &N are the page number and
// page count. The title goes in undoubled, so it must not contain "&".
std::string footerCodes(std::string_view title) {
    return fmt::format("&L{} · {}&C{}&RPage &P of &N", kProductName, title, kPoweredBy);
}

} // namespace

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(
            fmt::format("The schedule workbook could not be written: {}", lxw_strerror(error)));
}

std::string cellText(std::string_view text) {
    return std::string(firstCodePoints(text, kCellTextLimit));
}

lxw_worksheet* addWorksheet(lxw_workbook* workbook, std::string_view name) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(name).c_str());
    // The library reports a failure here with null instead of an error code, so a fixed code is
    // handed to check to raise the exception.
    if (sheet == nullptr) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return sheet;
}

std::string pageHeaderCodes(std::string_view planSetName) {
    // Without a ";" the search gives npos and the whole disclaimer is used.
    const std::string_view disclaimer = kDisclaimer.substr(0, kDisclaimer.find(';'));
    const std::string right = fmt::format("&R{}", disclaimer);
    // What is left for the name after the fixed parts: a right section of 55 code points leaves
    // 255 - 2 - 55 = 198. The arithmetic is unsigned, so the right section must stay within 253.
    const std::size_t budget = kHeaderFooterLimit - codePoints("&L") - codePoints(right);

    std::string name;
    std::size_t used = 0;
    for (std::size_t i = 0; i < planSetName.size();) {
        std::size_t end = i + 1;
        while (end < planSetName.size() && isContinuationByte(planSetName[end]))
            ++end;
        const std::string_view codePoint = planSetName.substr(i, end - i);
        // A doubled "&" costs two and is added whole or not at all. With a budget of 3, "A&BC"
        // becomes "A&&": one for the letter, two for the pair, and nothing left for "B".
        const std::size_t cost = codePoint == "&" ? 2 : 1;
        if (used + cost > budget) break;
        name += codePoint == "&" ? "&&" : std::string(codePoint);
        used += cost;
        i = end;
    }
    return "&L" + name + right;
}

lxw_row_t writeSheetHeader(lxw_worksheet* sheet, StyleBook& styles, std::string_view title,
                           const Columns& columns, std::string_view planSetName) {
    // The table needs at least two columns: with none the subtraction wraps around, and the
    // library refuses to merge a single cell.
    const auto lastColumn = static_cast<lxw_col_t>(columns.size() - 1);
    for (lxw_col_t c = 0; c <= lastColumn; ++c)
        check(worksheet_set_column(sheet, c, c, columns[c].width, nullptr));

    const std::string heading =
        cellText(fmt::format("{} — {} — {}", kProductName, title, planSetName));
    check(worksheet_merge_range(sheet, kTitleRow, 0, kTitleRow, lastColumn, heading.c_str(),
                                styles.format(titleStyle())));
    check(worksheet_merge_range(sheet, kDisclaimerRow, 0, kDisclaimerRow, lastColumn,
                                std::string(kDisclaimer).c_str(),
                                styles.format(disclaimerStyle())));

    lxw_format* head = styles.format(headStyle());
    for (lxw_col_t c = 0; c <= lastColumn; ++c)
        check(
            worksheet_write_string(sheet, kHeadRow, c, std::string(columns[c].head).c_str(), head));
    check(worksheet_set_row(sheet, kHeadRow, kHeadRowHeight, nullptr));
    // Freezes the rows above the first data row, head row included, and no column.
    worksheet_freeze_panes(sheet, kFirstDataRow, 0);

    check(worksheet_set_footer(sheet, footerCodes(title).c_str()));
    check(worksheet_set_header(sheet, pageHeaderCodes(planSetName).c_str()));
    worksheet_set_landscape(sheet);
    // One page wide and, with 0 for the height, as many pages long as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);
    return kFirstDataRow;
}

// The columns are kept by reference and must outlive the row, as the constant tables of the
// worksheets do. Each cell gets its own copy of the look, so changing one cell's style leaves its
// neighbours alone.
TableRow::TableRow(const Columns& columns, const CellStyle& look)
    : columns_(columns), cells_(columns.size(), Cell{std::monostate{}, look}) {}

// An unknown key is a programming mistake, hence logic_error and not the runtime_error used for
// library failures.
std::size_t TableRow::index(std::string_view key) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key) return i;
    throw std::logic_error(fmt::format("no workbook column with the key {}", key));
}

void TableRow::text(std::string_view key, std::string_view value) {
    cells_[index(key)].value = cellText(value);
}

void TableRow::number(std::string_view key, double value, std::string_view numFormat) {
    Cell& cell = cells_[index(key)];
    cell.value = value;
    // Replaces the number format the cell had, also when none is given; the empty format leaves
    // the number in the library's default one.
    cell.style.numFormat = numFormat;
}

// The reference stays valid as long as the row does, because the list of cells never changes size
// after construction.
CellStyle& TableRow::style(std::string_view key) {
    return cells_[index(key)].style;
}

void TableRow::write(lxw_worksheet* sheet, StyleBook& styles, lxw_row_t row) const {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        lxw_format* format = styles.format(cell.style);
        const auto col = static_cast<lxw_col_t>(i);
        if (const auto* text = std::get_if<std::string>(&cell.value)) {
            check(worksheet_write_string(sheet, row, col, text->c_str(), format));
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            check(worksheet_write_number(sheet, row, col, *number, format));
        } else if (format != nullptr) {
            // A cell without a value is written only if it has a look to carry, such as the rule
            // under the row.
            check(worksheet_write_blank(sheet, row, col, format));
        }
    }
}

} // namespace tessary::schedule
