// The column between the drawing and the title block: general notes, keyed notes, a legend and
// a schedule table that fills the rest of the column.
#include "dense_parts.hpp"

#include <array>
#include <fmt/format.h>

namespace planset::dense {
namespace {

// Fills the notes column from the top down, ending with a schedule that takes whatever height is
// left. Each block gets the y of its heading and returns the y where the next may start, so a
// longer block above means fewer schedule rows. The random choices continue the sequence that the
// plan drawing has already used. drawGeneralNotes also serves the mixed sheets on its own, with a
// smaller line limit.
constexpr double kNoteSize = 6.5;
constexpr double kNoteLeading = 8.5;
constexpr double kCellSize = 5.5;
constexpr double kRowHeight = 9;
constexpr int kGeneralNoteLines = 48;

double keyedNotes(Canvas& page, double top) {
    const auto& words = vocabulary();
    page.text(kNotesColumn.x0, top, 9, "KEYED NOTES:", 0, Font::HelveticaBold);
    double y = top - 16;
    // The count must cover the numbers 1 to 12 that the floor plan puts in its hexagons. The
    // wording repeats if the vocabulary has fewer entries, but the list must not be empty. The
    // detail reference cycles as well: the eighth note, i = 7, refers to 2/C-502.
    for (std::size_t i = 0; i < 12; ++i) {
        hexagonTag(page, kNotesColumn.x0 + 8, y + 2, 5, fmt::format("{}", i + 1));
        page.text(kNotesColumn.x0 + 20, y, kNoteSize,
                  words.keyedNotes[i % words.keyedNotes.size()] + ", SEE DETAIL " +
                      fmt::format("{}/C-50{}", i % 6 + 1, i % 3 + 1));
        y -= 11;
    }
    return y - 8;
}

double legend(Canvas& page, double top) {
    const auto& words = vocabulary();
    page.text(kNotesColumn.x0, top, 9, "LEGEND", 0, Font::HelveticaBold);
    double y = top - 14;
    for (std::size_t i = 0; i < words.legendEntries.size(); ++i) {
        const double column = i % 2 == 0 ? 0 : 266;
        page.dash(i % 3 == 1 ? std::vector<double>{6, 3} : std::vector<double>{});
        page.line({kNotesColumn.x0 + column, y + 2}, {kNotesColumn.x0 + column + 30, y + 2});
        page.text(kNotesColumn.x0 + column + 38, y, kNoteSize, words.legendEntries[i]);
        // Two entries share a line, so y moves down only after the right-hand one. With an odd
        // number of entries the last line adds no step of its own, and the gap of 18 below still
        // clears it.
        if (i % 2 == 1) y -= 10;
    }
    // The last entry may have left a dash set, which would carry over into the schedule's ruling.
    page.dash({});
    return y - 18;
}

// One schedule column. The widths in either table add up to 532, exactly the width of
// kNotesColumn, so widening one column means narrowing another.
struct Column {
    const char* heading;
    double width;
};

std::string civilCell(std::size_t column, int row, Random& random) {
    const auto& words = vocabulary();
    switch (column) {
    case 0:
        return fmt::format("{}-{}", random.pick(words.structurePrefixes), row + 1);
    case 1:
        return random.pick(words.structureTypes);
    case 2:
        // Rims lie between 805 and 830 and both inverts between 790 and 805, so an invert is never
        // above the rim of its structure.
        return fmt::format("{:.2f}", random.uniform(805, 830));
    case 3:
    case 4:
        return fmt::format("{:.2f}", random.uniform(790, 805));
    case 5:
        // Pipe sizes run from 12 to 48 inches in steps of 6.
        return fmt::format("{}\" {}", 12 + 6 * random.between(0, 6),
                           random.pick(words.pipeMaterials));
    default:
        return fmt::format("SEE DETAIL {}/C-50{}", random.between(1, 8), random.between(1, 4));
    }
}

std::string doorCell(std::size_t column, int row, Random& random) {
    switch (column) {
    case 0:
        // Row r carries the tag that roomsAndDoors gives the door of room r, so row 0 is 101A.
        return fmt::format("{}A", 101 + row);
    case 1:
        // Gives 3'-0", 3'-6" or 4'-0".
        return feetInches(3 + random.between(0, 2) * 0.5);
    case 2:
        return feetInches(7 + random.between(0, 2));
    case 3:
        return std::string(1, static_cast<char>('A' + random.between(0, 4)));
    case 4:
        return random.chance(0.5) ? "HM" : "WD";
    case 5:
        return random.chance(0.7) ? "HM" : "AL";
    default:
        return fmt::format("SET {}", random.between(1, 12));
    }
}

void schedule(Canvas& page, const SheetInfo& sheet, double top, Random& random) {
    const bool civil =
        sheet.discipline == Discipline::Civil || sheet.discipline == Discipline::Landscape;
    static constexpr std::array<Column, 7> civilColumns = {{{"STRUCTURE", 56},
                                                            {"TYPE", 92},
                                                            {"RIM", 48},
                                                            {"INV IN", 48},
                                                            {"INV OUT", 48},
                                                            {"PIPE", 60},
                                                            {"NOTES", 180}}};
    static constexpr std::array<Column, 7> doorColumns = {{{"DOOR", 56},
                                                           {"WIDTH", 60},
                                                           {"HEIGHT", 60},
                                                           {"TYPE", 48},
                                                           {"MATERIAL", 64},
                                                           {"FRAME", 64},
                                                           {"HARDWARE", 180}}};
    // Both tables have the same array type, so this binds to one of them without a copy. They must
    // keep the same number of columns.
    const auto& columns = civil ? civilColumns : doorColumns;
    page.text(kNotesColumn.x0, top, 9, civil ? "STORM STRUCTURE SCHEDULE" : "DOOR SCHEDULE", 0,
              Font::HelveticaBold);
    const double tableTop = top - 8;
    // One row is taken off for the headings. With 400 points left, 44 rows of 9 fit, so 43 hold
    // data, and the loop below rules 45 lines, counting the top and bottom edges.
    const int rows = static_cast<int>((tableTop - kNotesColumn.y0) / kRowHeight) - 1;
    double tableWidth = 0;
    for (const auto& c : columns)
        tableWidth += c.width;
    page.lineWidth(0.3);
    for (int r = 0; r <= rows + 1; ++r) {
        const double y = tableTop - r * kRowHeight;
        page.line({kNotesColumn.x0, y}, {kNotesColumn.x0 + tableWidth, y});
    }
    double x = kNotesColumn.x0;
    const double tableBottom = tableTop - (rows + 1) * kRowHeight;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        page.line({x, tableTop}, {x, tableBottom});
        page.text(x + 2, tableTop - kRowHeight + 2.5, kCellSize, columns[c].heading, 0,
                  Font::HelveticaBold);
        // Cells are filled down one column before the next, so the random values depend on the
        // column order as well as on the row count.
        for (int r = 0; r < rows; ++r) {
            const std::string cell = civil ? civilCell(c, r, random) : doorCell(c, r, random);
            // Row 0 sits below the heading row, hence the 2: its baseline is 2.5 above the line
            // that closes it.
            page.text(x + 2, tableTop - (r + 2) * kRowHeight + 2.5, kCellSize, cell);
        }
        x += columns[c].width;
    }
    // The loop rules only the left edge of each column, so the table's right edge is drawn here.
    page.line({x, tableTop}, {x, tableBottom});
}

} // namespace

double drawGeneralNotes(Canvas& page, double top, int maxLines, Random& random) {
    const auto& notes = vocabulary().generalNotes;
    page.text(kNotesColumn.x0, top, 10, "GENERAL NOTES:", 0, Font::HelveticaBold);
    double y = top - 16;
    int written = 0;
    // Sheets start at different places in the wording, while the printed numbers still begin at 1.
    // The list wraps round at its end and must not be empty.
    const std::size_t first = static_cast<std::size_t>(random.between(0, 9));
    for (std::size_t n = 0; written < maxLines; ++n) {
        const std::string note = fmt::format("{}. {}", n + 1, notes[(first + n) % notes.size()]);
        // Continuation lines are indented by 10, so the 20 held back leaves them 10 clear of the
        // column's right edge.
        const auto wrapped = wrapWords(note, Font::Helvetica, kNoteSize, kNotesColumn.width() - 20);
        // A note that does not fit is left out whole and ends the list: with 46 of 48 lines used,
        // a note of three lines stops it at 46. Every note wraps to at least one line because of
        // its number, so the loop always ends.
        if (written + static_cast<int>(wrapped.size()) > maxLines) break;
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            page.text(kNotesColumn.x0 + (i == 0 ? 0 : 10), y, kNoteSize, wrapped[i]);
            y -= kNoteLeading;
        }
        written += static_cast<int>(wrapped.size());
        y -= 2;
    }
    return y;
}

void drawNotesAndSchedule(Canvas& page, const SheetInfo& sheet, Random& random) {
    // The plan leaves its own line width behind; the hexagons and legend samples rely on the one
    // set here, while schedule sets its own.
    page.strokeColor({0, 0, 0});
    page.lineWidth(0.5);
    double y = drawGeneralNotes(page, kNotesColumn.y1 - 10, kGeneralNoteLines, random) - 14;
    y = keyedNotes(page, y);
    y = legend(page, y);
    schedule(page, sheet, y, random);
}

} // namespace planset::dense
