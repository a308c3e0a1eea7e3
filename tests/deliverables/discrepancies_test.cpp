/*
 * Pins the Markdown that writeDiscrepancies makes from a TakeoffResult. Two tests compare the
 * whole report with a literal; the others alter a copy of the sample, or build a small result by
 * hand, and look for exact lines or one section. The report prints its finish time in local time,
 * so a test that checks the date line creates a LocalZone before writing and keeps it alive until
 * the report is made.
 */
#include "deliverables/discrepancies.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "local_zone.hpp"
#include "sample_takeoff.hpp"

namespace tessary {
namespace {

using testing::LocalZone;
using testing::sampleTakeoff;
using testing::spot;

// Splits at line feeds alone, so a carriage return stays in its line. Blank lines are kept, which
// lets a test address a line of the report by index.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Compares whole lines, not parts of them: "## C-01 — Quantity" is not found in a report that has
// "## C-01 — Quantity, W-1". The variants without a subject depend on this.
bool hasLine(const std::string& report, const std::string& line) {
    for (const std::string& l : linesOf(report))
        if (l == line) return true;
    return false;
}

// The starting point for the variants below: two readings with one place each, a kind that has a
// label, and high severity. Changing a field here changes the expected lines of several tests.
Conflict quantityConflict() {
    Conflict c;
    c.id = "C-01";
    c.kind = "schedule-vs-plan";
    c.attribute = "Quantity";
    c.subject = "W-1";
    c.values = {{"3", "3", {spot("A-1", 1, 2, "W-1")}}, {"4", "4", {spot("A-2", 3, 4, "W-1")}}};
    c.headline = "The schedule lists 3 of W-1 but the plans show 4";
    c.why = "One window more or less changes the bid.";
    c.delta = "1 EA";
    c.severity = "high";
    return c;
}

TEST(Discrepancies, WritesEverySectionOfARepresentativeResult) {
    LocalZone utc("UTC");
    // Compared byte for byte, blank lines included, so a change of wording or spacing in the
    // writer has to be made here too. In C-01 the reading 102.50 stands on two sheets and takes
    // two table rows, while the question to the engineer names it once.
    const std::string expected = R"md(# Discrepancies — Riverside Commons & Annex

Tessary · 3 sheets checked against each other · 2 conflicts found · Dec 14, 2026, 7:44 AM

> Draft count for estimator review; verify all quantities and dimensions against plans before bidding.

Coordinates are inches from the top-left corner of the sheet as printed. Each conflict is boxed in red on Overlay.pdf with its ID.

## C-01 — Normal water level, POND 1

**Normal water level of POND 1 reads 102.50 on C-1 and 103.00 on C-2.**

*Sheet-to-sheet contradiction · High · 0.50 ft*

| Value | Sheet | Where on the sheet | Text on the sheet |
|---|---|---|---|
| 102.50 | C-1 | 10.0 in right, 5.5 in down | NWL = 102.50 |
| 102.50 | C-2 | 8.4 in right, 2.0 in down | NWL 102.50 |
| 103.00 | C-2 | 20.1 in right, 3.0 in down | NWL 103.00 |

**Why it costs money.** Pond volume follows the water level. The wrong one changes excavation.

**Ask the engineer:** which normal water level governs for POND 1 — 102.50 or 103.00?

## C-02 — Drawing scale, C-2

**The title block scale of C-2 disagrees with its graphic scale.**

*Scale mismatch · Medium · 33%*

| Value | Sheet | Where on the sheet | Text on the sheet |
|---|---|---|---|
| 1" = 30' | C-2 | 30.2 in right, 22.1 in down | SCALE: 1" = 30' |
| 1" = 40' | C-2 | 28.0 in right, 21.5 in down | graphic scale reads 1" = 40' |

**Why it costs money.** Measured lengths on C-2 are off by a third.

**Ask the engineer:** which drawing scale governs for C-2 — 1" = 30' or 1" = 40'?

## Notes

- Page 3 is a scanned image; nothing was counted on it.

## Rows marked VERIFY on the schedule

- #2 18" RCP storm pipe: Length read from a call-out (C-2 @ 3.0 in right, 7.3 in down)
- #3 Curb removal: No quantity stated (C-1, C-2)

---

*Powered by Verdane*
)md";
    EXPECT_EQ(writeDiscrepancies(sampleTakeoff()), expected);
}

// With nothing to list, one sentence takes the place of the conflict sections, and the headings
// for notes and VERIFY rows are left out instead of standing over empty lists.
TEST(Discrepancies, ResultWithoutConflictsNotesOrVerifyRows) {
    LocalZone utc("UTC");
    TakeoffResult r = sampleTakeoff();
    r.sheets.resize(1);
    r.conflicts.clear();
    r.notes.clear();
    // The full report above has #2 and #3 as VERIFY rows; the one item kept here adds none.
    r.items.resize(1);
    const std::string expected = R"md(# Discrepancies — Riverside Commons & Annex

Tessary · 1 sheets checked against each other · 0 conflicts found · Dec 14, 2026, 7:44 AM

> Draft count for estimator review; verify all quantities and dimensions against plans before bidding.

Coordinates are inches from the top-left corner of the sheet as printed. Each conflict is boxed in red on Overlay.pdf with its ID.

No conflicts found between sheets.

---

*Powered by Verdane*
)md";
    EXPECT_EQ(writeDiscrepancies(r), expected);
}

// The flag in a sheet note decides its prefix: true gives "VERIFY C-1: ", false just the sheet's
// label, which is "Page 3" for the third sheet.
TEST(Discrepancies, SheetIndexNotesFollowTheNotes) {
    LocalZone utc("UTC");
    TakeoffResult r = sampleTakeoff();
    r.sheets[0].notes = {{"Title block reads SITE AND PAVING PLAN", true}};
    r.sheets[2].notes = {{"Sheet number read from the title block's DWG NO. field", false}};
    const std::string report = writeDiscrepancies(r);
    const std::string section = "## Sheet index notes\n\n"
                                "- VERIFY C-1: Title block reads SITE AND PAVING PLAN\n"
                                "- Page 3: Sheet number read from the title block's DWG NO. field\n\n";
    const std::size_t at = report.find(section);
    ASSERT_NE(at, std::string::npos) << report;
    // Also fails if the Notes heading is absent, because find then returns npos, which is larger
    // than any position.
    EXPECT_LT(report.find("## Notes"), at);
    // The unchanged sample has no sheet notes, so the heading must not appear at all.
    EXPECT_EQ(writeDiscrepancies(sampleTakeoff()).find("## Sheet index notes"), std::string::npos);
}

TEST(Discrepancies, OneConflictIsSingular) {
    LocalZone utc("UTC");
    TakeoffResult r = sampleTakeoff();
    r.conflicts.resize(1);
    EXPECT_TRUE(hasLine(writeDiscrepancies(r), "Tessary · 3 sheets checked against each other · "
                                               "1 conflict found · Dec 14, 2026, 7:44 AM"));
}

// Each case applies one change to a fresh quantityConflict and names the lines that must then
// appear. The changes are lambdas without captures, since the field is a plain function pointer.
TEST(Discrepancies, ConflictSectionVariants) {
    struct Case {
        const char* name;
        void (*change)(Conflict&);
        std::vector<std::string> lines;
    };
    // An unknown kind is printed as it stands. Severity falls back to Medium when it is empty or
    // unrecognised, and the match is case-sensitive, so "HIGH" reads Medium. Positions are rounded
    // to one decimal: 5.25 becomes 5.3 and 0.04 becomes 0.0.
    const std::vector<Case> cases = {
        {"with subject",
         [](Conflict&) {},
         {"## C-01 — Quantity, W-1", "*Schedule vs plan count · High · 1 EA*",
          "**Ask the engineer:** which quantity governs for W-1 — 3 or 4?"}},
        {"without subject",
         [](Conflict& c) { c.subject.clear(); },
         {"## C-01 — Quantity", "**Ask the engineer:** which quantity governs — 3 or 4?"}},
        {"unknown kind", [](Conflict& c) { c.kind = "odd-kind"; }, {"*odd-kind · High · 1 EA*"}},
        {"medium",
         [](Conflict& c) { c.severity = "medium"; },
         {"*Schedule vs plan count · Medium · 1 EA*"}},
        {"missing severity",
         [](Conflict& c) { c.severity.clear(); },
         {"*Schedule vs plan count · Medium · 1 EA*"}},
        {"other severity",
         [](Conflict& c) { c.severity = "HIGH"; },
         {"*Schedule vs plan count · Medium · 1 EA*"}},
        {"pipes and line breaks stay in one cell",
         [](Conflict& c) {
             // A pipe would end the table cell, so the value is expected as 3\|4 there, but as
             // plain 3|4 in the question, which is not in a table.
             c.values[0].display = "3|4";
             // Both kinds of line break, the lone line feed and the carriage return with line
             // feed, become a single space: "W-2 see note 2".
             c.values[0].locs = {spot("A|1", 1, 2, "W-1 | W-2\nsee note\r\n2")};
         },
         {"| 3\\|4 | A|1 | 1.0 in right, 2.0 in down | W-1 \\| W-2 see note 2 |",
          "**Ask the engineer:** which quantity governs for W-1 — 3|4 or 4?"}},
        {"a value at two places gives two rows",
         [](Conflict& c) { c.values[1].locs.push_back(spot("A-3", 5.25, 0.04, "W-1")); },
         {"| 4 | A-2 | 3.0 in right, 4.0 in down | W-1 |",
          "| 4 | A-3 | 5.3 in right, 0.0 in down | W-1 |"}},
    };
    LocalZone utc("UTC");
    for (const Case& c : cases) {
        TakeoffResult r;
        r.planSet.name = "Set";
        r.finishedAt = "2026-12-14T07:44:05.123Z";
        r.conflicts = {quantityConflict()};
        // Works on the copy inside the result, so no case sees the change of another.
        c.change(r.conflicts[0]);
        const std::string report = writeDiscrepancies(r);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(hasLine(report, line)) << c.name << ": missing line\n"
                                               << line << "\nin\n"
                                               << report;
        // Covers the whole report, as the line checks would notice a stray carriage return only in
        // the lines they look for.
        EXPECT_EQ(report.find('\r'), std::string::npos) << c.name;
    }
}

// The finish time is left empty and no zone is set, because the one line checked does not contain
// the date.
TEST(Discrepancies, KindLabels) {
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"cross-sheet", "Sheet-to-sheet contradiction"},
        {"schedule-vs-plan", "Schedule vs plan count"},
        {"missing-dimension", "Missing dimension"},
        {"scale", "Scale mismatch"},
        {"missing-from-schedule", "On plans, not in schedule"},
        {"not-on-plans", "In schedule, not on plans"},
    };
    for (const auto& [kind, label] : labels) {
        TakeoffResult r;
        r.conflicts = {quantityConflict()};
        r.conflicts[0].kind = kind;
        EXPECT_TRUE(hasLine(writeDiscrepancies(r), "*" + label + " · High · 1 EA*")) << kind;
    }
}

// A row with a location shows its sheet and position; one without lists its sheet names joined by
// commas, with "A-2 (2)" passed through as it is. Without a mark the description follows the
// number directly.
TEST(Discrepancies, VerifyRowsWithAndWithoutMarkAndLocation) {
    Item marked;
    marked.n = 4;
    marked.mark = "W-2";
    marked.description = "Window";
    marked.status = "VERIFY";
    marked.reason = "Tag seen once; schedule row missing";
    marked.sheets = {"A-1"};
    marked.locs = {spot("A-1", 2, 3.5)};
    Item bare = marked;
    bare.n = 5;
    bare.mark.clear();
    bare.locs.clear();
    bare.sheets = {"A-1", "A-2 (2)"};
    Item ok = marked;
    ok.n = 6;
    ok.status = "OK";

    TakeoffResult r;
    r.items = {marked, bare, ok};
    const std::string report = writeDiscrepancies(r);
    // The closing rule right after #5 proves that item 6, whose status is OK, is left out.
    EXPECT_NE(report.find("## Rows marked VERIFY on the schedule\n\n"
                          "- #4 W-2 Window: Tag seen once; schedule row missing "
                          "(A-1 @ 2.0 in right, 3.5 in down)\n"
                          "- #5 Window: Tag seen once; schedule row missing (A-1, A-2 (2))\n\n"
                          "---\n"),
              std::string::npos)
        << report;
}

TEST(Discrepancies, ReportDateInTheLocalZone) {
    using namespace std::chrono;
    struct Case {
        const char* zone;
        const char* finishedAt;
        const char* date;
    };
    // Midnight and noon both print as 12, and seconds are cut, not rounded: 12:30:59.999 gives
    // 12:30. The Eastern rule is five hours behind UTC in winter and four in summer, so 03:00 on
    // January 1 falls on the evening before, in the previous year. Signed 64-bit nanoseconds since
    // 1970 run out in 2262, so 2263 is already too late.
    const std::vector<Case> cases = {
        {"UTC", "2026-03-05T00:05:00.000Z", "Mar 5, 2026, 12:05 AM"},
        {"UTC", "2026-07-04T12:30:59.999Z", "Jul 4, 2026, 12:30 PM"},
        {"UTC", "2026-11-20T23:59:00.000Z", "Nov 20, 2026, 11:59 PM"},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-01-01T03:00:00.000Z", "Dec 31, 2025, 10:00 PM"},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-07-01T16:07:00.000Z", "Jul 1, 2026, 12:07 PM"},
        // Not a stored time: the time of writing stands in.
        {"UTC", "", "Feb 3, 2027, 4:05 AM"},
        // Past what the clock can hold (found by fuzzing the overlay): the same.
        {"UTC", "9999-12-31T23:59:59.999Z", "Feb 3, 2027, 4:05 AM"},
        {"UTC", "2263-01-01T00:00:00.000Z", "Feb 3, 2027, 4:05 AM"},
    };
    // A UTC moment, so the rows that fall back to it use the UTC zone and read 4:05 AM.
    const auto now = sys_days(year(2027) / 2 / 3) + hours(4) + minutes(5);
    for (const Case& c : cases) {
        // Created inside the loop, so the former zone is back before the next case sets its own.
        LocalZone zone(c.zone);
        TakeoffResult r;
        r.finishedAt = c.finishedAt;
        const std::vector<std::string> lines = linesOf(writeDiscrepancies(r, now));
        ASSERT_GT(lines.size(), 2u);
        // The title and a blank line come first, so the counts with the date are the third line.
        const std::string& counts = lines[2];
        const std::string suffix = std::string(" found · ") + c.date;
        // The length is tested first because the unsigned subtraction would wrap on a shorter
        // line.
        EXPECT_TRUE(counts.size() >= suffix.size() &&
                    counts.compare(counts.size() - suffix.size(), suffix.size(), suffix) == 0)
            << c.zone << " " << c.finishedAt << ": " << counts;
    }
}

} // namespace
} // namespace tessary
