/*
 * Writes workbooks from sampleTakeoff or a changed copy of it, reads the bytes back through
 * XlsxReader and compares cells, looks and page setup with expected rows. The layout behind the
 * row numbers is the same on the four worksheets: title in row 1, disclaimer in row 2, nothing in
 * row 3, headings in row 4 and data from row 5. On the Schedule worksheet a totals block follows
 * the items after one empty row. Shared helpers check the look that separates data rows from
 * totals rows. The last tests cover length limits, repeatable output and the temporary folder,
 * which they redirect through TMPDIR.
 */
#include "deliverables/schedule/schedule_workbook.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_takeoff.hpp"
#include "xlsx_reader.hpp"

namespace tessary {
namespace {

using testing::CellLook;
using testing::sampleTakeoff;
using testing::spot;
using testing::XlsxReader;
using testing::XlsxSheet;

const char* const kDisclaimer = "Draft count for estimator review; verify all quantities and "
                                "dimensions against plans before bidding.";

// The file stores a width in characters plus the cell padding: 5 pixels at the 7-pixel digit
// width of the default font, kept to 1/256 of a character.
double storedWidth(double characters) {
    // For 10 characters: 75 / 7 * 256 is 2742.86, cut to 2742, and 2742 / 256 gives 10.7109375.
    // The result is compared for exact equality, so the rounding down has to match the writer's.
    return std::floor((characters * 7 + 5) / 7 * 256) / 256;
}

// Takes a zero-based index and covers the single letters only, A for 0 to Z for 25. The widest
// worksheet here has 12 columns and ends at L.
std::string columnLetter(std::size_t index) {
    return std::string(1, static_cast<char>('A' + index));
}

// Checks the look of a data cell. Blank cells in a data row have to exist as well, because the
// thin line under the row is stored cell by cell. Pass true for the Schedule and Conflicts
// worksheets, whose rows wrap and align to the top, and false for the other two. ASSERT_NE leaves
// only this helper, not the calling test.
void expectDataCell(const XlsxSheet& sheet, const std::string& ref, bool topWrapped) {
    const testing::XlsxCell* cell = sheet.cell(ref);
    ASSERT_NE(cell, nullptr) << sheet.name << " " << ref;
    EXPECT_EQ(cell->look.bottomBorder, "thin") << sheet.name << " " << ref;
    EXPECT_EQ(cell->look.bottomBorderColor, "FFE6E1D6") << sheet.name << " " << ref;
    EXPECT_EQ(cell->look.verticalAlign, topWrapped ? "top" : "") << sheet.name << " " << ref;
    EXPECT_EQ(cell->look.wrap, topWrapped) << sheet.name << " " << ref;
}

// Every run of "&" has an even length: no doubled ampersand was cut in two.
bool ampersandsDoubled(const std::string& text) {
    // Length of the current run of ampersands, judged when another character ends it. "A && B"
    // passes with a run of 2; "A & B" fails at the space after the single sign.
    std::size_t run = 0;
    for (char c : text) {
        if (c == '&') {
            ++run;
        } else if (run % 2 != 0) {
            return false;
        } else {
            run = 0;
        }
    }
    // A run at the very end of the text has no character after it, so it is judged here.
    return run % 2 == 0;
}

// Passes for a cell that is absent, since a totals row stores no cell for some of its blank
// columns.
void expectNoBorder(const XlsxSheet& sheet, const std::string& ref) {
    const testing::XlsxCell* cell = sheet.cell(ref);
    if (cell != nullptr) {
        EXPECT_EQ(cell->look.bottomBorder, "") << sheet.name << " " << ref;
    }
}

TEST(ScheduleWorkbook, WorksheetsAndDocumentProperties) {
    XlsxReader book(writeScheduleWorkbook(sampleTakeoff()));
    EXPECT_EQ(book.sheetNames(),
              (std::vector<std::string>{"Schedule", "Conflicts", "Site data", "Sheet index"}));
    // This is the raw XML of the part, so the ampersand in the plan set name is still escaped
    // here, while sheet.text returns it plain.
    const std::string core = book.part("docProps/core.xml");
    EXPECT_NE(core.find("<dc:title>Schedule — Riverside Commons &amp; Annex</dc:title>"),
              std::string::npos)
        << core;
    EXPECT_NE(core.find("<dc:creator>Tessary · Powered by Verdane</dc:creator>"),
              std::string::npos);
    // Comes from finishedAt in the result, with the milliseconds cut off, and not from the clock.
    EXPECT_NE(core.find(">2026-12-14T07:44:05Z</dcterms:created>"), std::string::npos) << core;
}

TEST(ScheduleWorkbook, HeaderBlockOnEveryWorksheet) {
    struct Expected {
        std::string sheet;
        std::vector<std::string> heads;
        std::vector<double> widths;
    };
    const std::vector<Expected> sheets = {
        {"Schedule",
         {"#", "Mark", "Type", "Description", "Dimensions", "Glass / material spec", "Quantity",
          "Unit", "Status", "Reason", "Sheet reference", "First location on the sheet"},
         {5, 10, 20, 32, 18, 30, 10, 6, 9, 46, 18, 34}},
        {"Conflicts",
         {"ID", "What conflicts", "Value", "Where (sheet @ inches from top-left)", "Difference",
          "Why it costs money"},
         {7, 60, 26, 60, 16, 70}},
        {"Site data", {"Item", "Value", "Unit", "Where"}, {36, 14, 10, 44}},
        {"Sheet index",
         {"Page", "Sheet", "Title", "Scale", "Kind", "Size (in)", "Title block notes"},
         {7, 10, 44, 16, 10, 12, 60}},
    };
    XlsxReader book(writeScheduleWorkbook(sampleTakeoff()));
    for (const Expected& e : sheets) {
        SCOPED_TRACE(e.sheet);
        const XlsxSheet sheet = book.sheet(e.sheet);
        // The last heading decides how far the title and disclaimer are merged: 12 headings on
        // Schedule give A1:L1 and A2:L2.
        const std::string last = columnLetter(e.heads.size() - 1);

        EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A1:" + last + "1", "A2:" + last + "2"}));
        EXPECT_EQ(sheet.text("A1"), "Tessary — " + e.sheet + " — Riverside Commons & Annex");
        const CellLook title = sheet.cell("A1")->look;
        EXPECT_EQ(title.fontName, "Georgia");
        EXPECT_EQ(title.fontSize, 14);
        EXPECT_FALSE(title.bold);
        EXPECT_EQ(sheet.text("A2"), kDisclaimer);
        const CellLook disclaimer = sheet.cell("A2")->look;
        EXPECT_EQ(disclaimer.fontName, "Calibri");
        EXPECT_EQ(disclaimer.fontSize, 9);
        EXPECT_TRUE(disclaimer.italic);
        EXPECT_EQ(disclaimer.fontColor, "FF69726E");
        // rows() lists the rows that are present, so a 4 in third place means that row 3 is
        // missing from the file.
        EXPECT_EQ(sheet.rows().at(2), 4) << "row 3 stays empty";

        for (std::size_t c = 0; c < e.heads.size(); ++c) {
            const std::string ref = columnLetter(c) + "4";
            EXPECT_EQ(sheet.text(ref), e.heads[c]);
            const CellLook head = sheet.cell(ref)->look;
            EXPECT_TRUE(head.bold) << ref;
            EXPECT_EQ(head.fontColor, "FF141414") << ref;
            EXPECT_EQ(head.fillPattern, "solid") << ref;
            EXPECT_EQ(head.fillColor, "FFF7F4EC") << ref;
            EXPECT_EQ(head.bottomBorder, "medium") << ref;
            EXPECT_EQ(head.bottomBorderColor, "FFB08D3F") << ref;
            EXPECT_EQ(head.verticalAlign, "center") << ref;
            EXPECT_TRUE(head.wrap) << ref;
            // Column widths are keyed from 1 while c counts from 0. at() throws when a column has
            // no stored width, which also fails the test.
            EXPECT_EQ(sheet.columnWidths.at(static_cast<int>(c) + 1), storedWidth(e.widths[c]))
                << ref;
        }
        // No width may be stored beyond the headings, and only the heading row has a height of its
        // own.
        EXPECT_EQ(sheet.columnWidths.size(), e.heads.size());
        EXPECT_EQ(sheet.rowHeights, (std::map<int, double>{{4, 22}}));

        // Four rows are frozen and no columns, so A5 is the first cell that scrolls.
        EXPECT_EQ(sheet.attribute("pane", "ySplit"), "4");
        EXPECT_EQ(sheet.attribute("pane", "xSplit"), "");
        EXPECT_EQ(sheet.attribute("pane", "topLeftCell"), "A5");
        EXPECT_EQ(sheet.attribute("pane", "state"), "frozen");

        // In page headers an ampersand starts a code: &L, &C and &R open the left, centre and
        // right part, &P is the page and &N the page count. A literal ampersand in the name
        // therefore has to be doubled.
        EXPECT_EQ(sheet.elementText("oddHeader"),
                  "&LRiverside Commons && Annex&RDraft count for estimator review");
        EXPECT_EQ(sheet.elementText("oddFooter"),
                  "&LTessary · " + e.sheet + "&CPowered by Verdane&RPage &P of &N");
        EXPECT_EQ(sheet.attribute("pageSetup", "orientation"), "landscape");
        // Zero means as many pages down as the rows need, while a width other than 0 keeps the
        // columns together across. Both settings apply only with fitToPage switched on.
        EXPECT_EQ(sheet.attribute("pageSetup", "fitToHeight"), "0");
        EXPECT_NE(sheet.attribute("pageSetup", "fitToWidth"), "0");
        EXPECT_EQ(sheet.attribute("pageSetUpPr", "fitToPage"), "1");

        // Only the Schedule worksheet offers a filter, anchored on its heading row; the others
        // must have none.
        EXPECT_EQ(sheet.attribute("autoFilter", "ref"), e.sheet == "Schedule" ? "A4:L4" : "");
    }
}

TEST(ScheduleWorkbook, ItemRows) {
    XlsxReader book(writeScheduleWorkbook(sampleTakeoff()));
    const XlsxSheet sheet = book.sheet("Schedule");

    struct Row {
        int row;
        std::vector<std::string> texts; // A..L; numbers as the file writes them
        std::string quantityFormat;
        bool verify;
    };
    // The quantity format follows the value: 12 is whole and gets no decimals, 240.5 gets two. The
    // curb quantity is unknown, yet it is stored as the number 0. Its location is blank because
    // the item has no locs.
    const std::vector<Row> rows = {
        {5,
         {"1", "CB-1", "Drainage structures", "Catch basin type C", "4 ft dia", "Precast · Type C",
          "12", "EA", "OK", "", "C-1, C-2", "C-1 @ 12.3 in right, 4.0 in down"},
         "#,##0",
         false},
        {6,
         {"2", "", "Pipe", "18\" RCP storm pipe", "", "", "240.5", "LF", "VERIFY",
          "Length read from a call-out · Existing pipe to remain upstream", "C-2",
          "C-2 @ 3.0 in right, 7.3 in down"},
         "#,##0.00",
         true},
        {7,
         {"3", "", "Curb & gutter", "Curb removal", "", "", "0", "LF", "VERIFY",
          "No quantity stated", "C-1, C-2", ""},
         "#,##0",
         true},
    };
    for (const Row& r : rows) {
        for (std::size_t c = 0; c < r.texts.size(); ++c) {
            const std::string ref = columnLetter(c) + std::to_string(r.row);
            SCOPED_TRACE(ref);
            EXPECT_EQ(sheet.text(ref), r.texts[c]);
            expectDataCell(sheet, ref, true);
            const CellLook look = sheet.cell(ref)->look;
            // The tint covers the whole row of an item to verify, while the bold coloured text is
            // limited to its status cell.
            EXPECT_EQ(look.fillPattern, r.verify ? "solid" : "none");
            if (r.verify) {
                EXPECT_EQ(look.fillColor, "FFFBEFD5");
            }
            // Index 8 is column I, the status.
            const bool status = c == 8;
            EXPECT_EQ(look.bold, r.verify && status);
            if (r.verify && status) {
                EXPECT_EQ(look.fontColor, "FF8A5A00");
            }
        }
        const std::string row = std::to_string(r.row);
        // The item number and the quantity must be numeric cells, or a spreadsheet could not sort
        // or add them as numbers.
        EXPECT_EQ(sheet.cell("A" + row)->type, "n");
        EXPECT_EQ(sheet.cell("G" + row)->type, "n");
        EXPECT_EQ(sheet.cell("G" + row)->look.numFormat, r.quantityFormat);
    }
}

TEST(ScheduleWorkbook, TextCellsKeepEveryCharacter) {
    const std::vector<std::string> texts = {
        "  spaces at both ends  ",
        "line one\nline two",
        "A & B <C> \"D\" 'E'",
        "Ø 600 mm · 45° — “quoted”",
    };
    TakeoffResult r = sampleTakeoff();
    // Keeps only the first item as a template. The copies take numbers 2 to 5 and land in rows 6
    // to 9.
    r.items.resize(1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Item item = r.items.front();
        item.n = static_cast<int>(i) + 2;
        item.description = texts[i];
        r.items.push_back(item);
    }
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet sheet = book.sheet("Schedule");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Row 5 holds the template item, so text i is in row i + 6.
        const std::string ref = "D" + std::to_string(i + 6);
        // Type "s" is an index into the shared strings; text() returns the string it points to.
        EXPECT_EQ(sheet.cell(ref)->type, "s") << ref;
        EXPECT_EQ(sheet.text(ref), texts[i]) << ref;
    }
    // Without the preserve flag a spreadsheet application trims the spaces.
    EXPECT_NE(sheet.xml.find("<t xml:space=\"preserve\">  spaces at both ends  </t>"),
              std::string::npos);
}

TEST(ScheduleWorkbook, ReasonJoinsReasonAndNote) {
    TakeoffResult r = sampleTakeoff();
    r.items.resize(1);
    r.items[0].note = "Shown on two sheets";
    // Copied before the reason is set below, so this item carries the note alone.
    Item onlyNote = r.items[0];
    onlyNote.n = 2;
    onlyNote.reason.clear();
    r.items.push_back(onlyNote);
    r.items[0].reason = "Check the schedule";
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet sheet = book.sheet("Schedule");
    // The separator appears only between two texts; a lone note stands without it.
    EXPECT_EQ(sheet.text("J5"), "Check the schedule · Shown on two sheets");
    EXPECT_EQ(sheet.text("J6"), "Shown on two sheets");
}

TEST(ScheduleWorkbook, TotalsRows) {
    struct Case {
        CategoryTotal total;
        // Named after the columns they are compared with. gType is the cell type in column G, or
        // "blank" when that cell does not exist.
        std::string c, d, g, gType, h, j;
        std::string gFormat = "General"; // digit grouping like the item rows above
    };
    // A single sum is written as a number with its unit beside it, and a removal adds "removed" to
    // the unit. Two units, or no sum, put the summary text in G as a string. Counts of zero are
    // left out of the remark, so 3, 3, 0 reads "3 rows to verify". A category that is not in the
    // set has its text in D and nothing in G.
    const std::vector<Case> cases = {
        {{"drainage", "Drainage structures", "EA", 3, 0, 0, {{"EA", "new", 12}}, "12 EA", false},
         "Drainage structures",
         "",
         "12",
         "n",
         "EA",
         "",
         "#,##0"},
        {{"curb",
          "Curb & gutter",
          "LF",
          2,
          0,
          0,
          {{"LF", "removal", 80.5}},
          "80.5 LF removed",
          false},
         "Curb & gutter",
         "",
         "80.5",
         "n",
         "LF removed",
         "",
         "#,##0.##"},
        {{"asphalt",
          "Asphalt paving",
          "SF/SY",
          4,
          1,
          2,
          {{"SF", "new", 100}, {"SY", "new", 20}},
          "100 SF + 20 SY",
          false},
         "Asphalt paving",
         "",
         "100 SF + 20 SY",
         "s",
         "SF/SY",
         "1 row to verify · 2 to measure"},
        {{"signs", "Signs", "EA", 3, 3, 0, {}, "to measure", false},
         "Signs",
         "",
         "to measure",
         "s",
         "EA",
         "3 rows to verify"},
        {{"water", "Water", "EA/LF", 0, 0, 0, {}, "None in this set", true},
         "Water",
         "None in this set",
         "",
         "blank",
         "",
         ""},
    };
    TakeoffResult r = sampleTakeoff();
    // Two items fill rows 5 and 6, row 7 stays empty, the heading is in row 8 and the five totals
    // are in rows 9 to 13. Another item count would shift the row numbers below.
    r.items.resize(2);
    r.totals.clear();
    for (const Case& c : cases)
        r.totals.push_back(c.total);
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet sheet = book.sheet("Schedule");

    EXPECT_EQ(sheet.rows(), (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(sheet.text("C8"), "Totals by category");
    EXPECT_TRUE(sheet.cell("C8")->look.bold);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string row = std::to_string(9 + i);
        SCOPED_TRACE(c.c + " row " + row);
        EXPECT_EQ(sheet.text("C" + row), c.c);
        EXPECT_EQ(sheet.text("D" + row), c.d);
        EXPECT_EQ(sheet.text("G" + row), c.g);
        const testing::XlsxCell* g = sheet.cell("G" + row);
        EXPECT_EQ(g == nullptr ? "blank" : g->type, c.gType);
        if (g != nullptr) {
            EXPECT_EQ(g->look.numFormat, c.gFormat);
        }
        EXPECT_EQ(sheet.text("H" + row), c.h);
        EXPECT_EQ(sheet.text("J" + row), c.j);
        // Totals carry no line under them in any of the 12 columns, unlike the item rows.
        for (std::size_t col = 0; col < 12; ++col)
            expectNoBorder(sheet, columnLetter(col) + row);
    }
    for (std::size_t col = 0; col < 12; ++col)
        expectNoBorder(sheet, columnLetter(col) + "8");
}

TEST(ScheduleWorkbook, ConflictRows) {
    TakeoffResult r = sampleTakeoff();
    // A value without places still gets a row of its own, with an empty Where cell.
    r.conflicts[1].values.push_back({"50", "1\" = 50'", {}});
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet sheet = book.sheet("Conflicts");

    // One row per value. The ID, headline, difference and reason stand only in the first row of a
    // conflict, so C-01 takes rows 5 and 6 and C-02 takes rows 7 to 9. Places of the same value
    // are separated by line breaks within the cell.
    const std::vector<std::vector<std::string>> rows = {
        {"C-01", "Normal water level of POND 1 reads 102.50 on C-1 and 103.00 on C-2", "102.50",
         "C-1 @ 10.0 in right, 5.5 in down\nC-2 @ 8.4 in right, 2.0 in down", "0.50 ft",
         "Pond volume follows the water level. The wrong one changes excavation."},
        {"", "", "103.00", "C-2 @ 20.1 in right, 3.0 in down", "", ""},
        {"C-02", "The title block scale of C-2 disagrees with its graphic scale", "1\" = 30'",
         "C-2 @ 30.2 in right, 22.1 in down", "33%", "Measured lengths on C-2 are off by a third."},
        {"", "", "1\" = 40'", "C-2 @ 28.0 in right, 21.5 in down", "", ""},
        {"", "", "1\" = 50'", "", "", ""},
    };
    EXPECT_EQ(sheet.rows().back(), 9);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < 6; ++c) {
            const std::string ref = columnLetter(c) + std::to_string(5 + i);
            SCOPED_TRACE(ref);
            EXPECT_EQ(sheet.text(ref), rows[i][c]);
            expectDataCell(sheet, ref, true);
            // The blank ID cells of the following rows must not carry the bold red look.
            const bool firstId = c == 0 && !rows[i][0].empty();
            EXPECT_EQ(sheet.cell(ref)->look.bold, firstId);
            EXPECT_EQ(sheet.cell(ref)->look.fontColor, firstId ? "FFB3261E" : "");
            EXPECT_EQ(sheet.cell(ref)->look.fillPattern, "none");
        }
    }
}

TEST(ScheduleWorkbook, SiteDataAndSheetIndexRows) {
    TakeoffResult result = sampleTakeoff();
    // A flag of true puts "VERIFY: " before the note; notes of one sheet are joined with a
    // semicolon.
    result.sheets[1].notes = {{"Scale read from the title block's SCALE field", false},
                              {"Title block reads GRADING AND DRAINAGE PLAN", true}};
    XlsxReader book(writeScheduleWorkbook(result));

    const XlsxSheet site = book.sheet("Site data");
    // The stored number has no grouping: 43560.5 stays as it is, and the commas come from the cell
    // format checked below.
    const std::vector<std::vector<std::string>> areas = {
        {"Total Site Area", "43560.5", "SF", "C-1 @ 30.0 in right, 2.5 in down"},
        {"Parking Spaces", "112", "SPACES", "C-1 @ 30.0 in right, 3.1 in down"},
    };
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::string row = std::to_string(5 + i);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(site.text(columnLetter(c) + row), areas[i][c]);
            expectDataCell(site, columnLetter(c) + row, false);
        }
        EXPECT_EQ(site.cell("B" + row)->type, "n");
        EXPECT_EQ(site.cell("B" + row)->look.numFormat, "#,##0.##");
    }

    const XlsxSheet index = book.sheet("Sheet index");
    // Page 0 is shown as 1 and "raster" as "scanned". Sizes drop a needless decimal: 36 x 24, but
    // 11.7 x 8.5.
    const std::vector<std::vector<std::string>> sheets = {
        {"1", "C-1", "Site Plan", "1\" = 30'", "vector", "36 x 24", ""},
        {"2", "C-2", "Grading Plan", "", "mixed", "36 x 24",
         "Scale read from the title block's SCALE field; VERIFY: Title block reads GRADING AND DRAINAGE PLAN"},
        {"3", "Page 3", "", "", "scanned", "11.7 x 8.5", ""},
    };
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string row = std::to_string(5 + i);
        for (std::size_t c = 0; c < 7; ++c) {
            EXPECT_EQ(index.text(columnLetter(c) + row), sheets[i][c]);
            expectDataCell(index, columnLetter(c) + row, false);
        }
        EXPECT_EQ(index.cell("A" + row)->type, "n");
    }
    EXPECT_EQ(index.rows().back(), 7);
}

TEST(ScheduleWorkbook, EmptyWorksheetsShowAMessage) {
    TakeoffResult r = sampleTakeoff();
    r.conflicts.clear();
    r.areas.clear();
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet conflicts = book.sheet("Conflicts");
    // The message takes row 5, the first data row, and nothing follows it.
    EXPECT_EQ(conflicts.rows(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(conflicts.text("B5"), "No conflicts found between sheets.");
    // Style 0 is the default, so the message has no data-row border. It stands in column B here
    // but in column A on the Site data worksheet.
    EXPECT_EQ(conflicts.cell("B5")->styleIndex, 0);
    const XlsxSheet site = book.sheet("Site data");
    EXPECT_EQ(site.rows(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(site.text("A5"), "No tabulated site data in this set.");
    EXPECT_EQ(site.cell("A5")->styleIndex, 0);
}

TEST(ScheduleWorkbook, LongPlanSetNameStaysWithinThePageHeaderLimit) {
    TakeoffResult r = sampleTakeoff();
    // The name becomes 60 times 12 characters, 720 in total, and 780 once the ampersands are
    // doubled, far over the 255 that a page header may hold.
    r.planSet.name.clear();
    for (int i = 0; i < 60; ++i)
        r.planSet.name += "Lot & Block ";
    XlsxReader book(writeScheduleWorkbook(r));
    const XlsxSheet sheet = book.sheet("Schedule");
    const std::string header = sheet.elementText("oddHeader");
    EXPECT_LE(header.size(), 255u);
    EXPECT_EQ(header.rfind("&LLot && Block Lot && Block ", 0), 0u) << header;
    // The right-hand part is 34 characters long and must survive whole; only the plan set name is
    // shortened.
    EXPECT_EQ(header.substr(header.size() - 34), "&RDraft count for estimator review");
    // Skips the "&L" in front and the 34 characters behind, 36 together. Were a doubled ampersand
    // cut in two, the one left over would pair with the "&" of "&R" and the right-hand part would
    // lose its code.
    EXPECT_TRUE(ampersandsDoubled(header.substr(2, header.size() - 36))) << header;
    // The limit concerns the page header only; the title cell keeps the full name.
    EXPECT_EQ(sheet.text("A1"), "Tessary — Schedule — " + r.planSet.name);
}

// Points TMPDIR at a fresh folder for one test; puts the old value back and removes the folder.
class TemporaryFolderOverride {
public:
    TemporaryFolderOverride() {
        // The old value has to be read before point() replaces it. The new folder is also created
        // under the old location, because temp_directory_path itself looks at TMPDIR.
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "schedule-test-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder");
        folder_ = pattern;
        point(folder_);
    }
    ~TemporaryFolderOverride() {
        // The optional keeps "not set" apart from "set to an empty text", so a variable that was
        // not set is removed again.
        if (previous_) {
            setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }
    // Changes the environment of the whole process, so code running at the same time would see the
    // new folder too.
    void point(const std::filesystem::path& at) { setenv("TMPDIR", at.c_str(), 1); }

private:
    std::optional<std::string> previous_;
    std::filesystem::path folder_;
};

TEST(ScheduleWorkbook, SameResultSameBytesAndNoFileLeftBehind) {
    TemporaryFolderOverride tmp;
    const std::vector<std::uint8_t> first = writeScheduleWorkbook(sampleTakeoff());
    const std::vector<std::uint8_t> second = writeScheduleWorkbook(sampleTakeoff());
    EXPECT_FALSE(first.empty());
    // Holds only while nothing in the file depends on the clock, on chance or on the name of a
    // temporary file.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.folder()));

    // The folder is never created, so the writer finds no place for its temporary file and has to
    // report that by throwing.
    tmp.point(tmp.folder() / "missing");
    EXPECT_THROW(writeScheduleWorkbook(sampleTakeoff()), std::runtime_error);
}

TEST(ScheduleWorkbook, OverlongCellTextIsCutToTheCellLimit) {
    TakeoffResult r = sampleTakeoff();
    // One place takes 32 characters plus a line break, so 2000 of them make 65,999, about twice
    // the 32,767 a cell may hold. The text is plain ASCII, so size() counts characters as well as
    // bytes.
    r.conflicts[0].values[0].locs.assign(2000, spot("C-1", 10, 5.5, "NWL"));
    XlsxReader book(writeScheduleWorkbook(r));
    const std::string where = book.sheet("Conflicts").text("D5");
    EXPECT_EQ(where.size(), 32767u);
    EXPECT_EQ(where.rfind("C-1 @ 10.0 in right, 5.5 in down\n", 0), 0u);
}

} // namespace
} // namespace tessary
