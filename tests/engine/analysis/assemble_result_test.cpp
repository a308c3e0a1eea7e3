/*
 * Feeds assembleResult a small hand-made run of two sheets and checks what it derives: item order
 * and numbers, totals, checks, notes, the set's name and the times. The start time is passed as a
 * number and the end time comes from a function, so every expected time is exact. A separate table
 * test pins the phase, the message and the page counts of each progress record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/assemble_result.hpp"
#include "analysis/progress.hpp"
#include "result_items.hpp"

namespace tessary {
namespace {

using testing::item;
using testing::sheet;
using testing::spot;

struct RunRecords {
    std::vector<PageModel> pages = std::vector<PageModel>(2);
    std::vector<Sheet> sheets = {sheet(0, "C-1", "OAK RIDGE TOWNHOMES LLC"),
                                 sheet(1, "", "", "raster")};
    DetectedItems detected;
    std::vector<Conflict> conflicts;
};

// Builds the input so that order and filtering show in the result: "late" comes before "early"
// although the opposite order is expected, and "nowhere" has no spot at all. The second sheet has
// no number, which leads to both the "Page 2" label and the last note.
RunRecords sampleRun() {
    RunRecords run;
    Item offSheet = item("late", "curb", {spot(0, 40, 3, "C-1")});
    offSheet.quantity = 12;
    offSheet.unit = "LF";
    Item first = item("early", "curb", {spot(0, 2, 1, "C-1")});
    first.quantity = 100;
    first.unit = "LF";
    run.detected.items = {offSheet, first, item("nowhere", "other", {})};
    run.detected.notes = {"No window, door or structure schedule was found in this set; "
                          "plan-view counts stand alone."};
    SiteDataRow area;
    area.label = "Site Area";
    area.value = 4.5;
    area.unit = "AC";
    run.detected.areas = {area};
    Conflict conflict;
    conflict.id = "C-01";
    run.conflicts = {conflict};
    return run;
}

TEST(AssembleResult, NumbersTotalsChecksAndNames) {
    RunRecords run = sampleRun();
    TakeoffResult result =
        assembleResult(run.pages, run.sheets, run.detected, run.conflicts,
                       {"", "oak-ridge.pdf", 2460000}, 1765000000000, [] { return 1765000001234; });

    EXPECT_EQ(result.engineVersion, "1.0.0");
    // The plan set arrives with an empty name, so the name comes from the first sheet's "OAK RIDGE
    // TOWNHOMES LLC", recased with LLC left in capitals.
    EXPECT_EQ(result.planSet.name, "Oak Ridge Townhomes LLC");
    EXPECT_EQ(result.planSet.fileName, "oak-ridge.pdf");
    EXPECT_EQ(result.planSet.bytes, 2460000);
    EXPECT_EQ(result.planSet.pages, 2);
    EXPECT_EQ(result.sheets.size(), 2u);

    // Three items went in; the one without a spot is dropped. The assertion stops the test here on
    // a wrong size, before the items are indexed.
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_EQ(result.items[0].key, "early");
    EXPECT_EQ(result.items[0].n, 1);
    EXPECT_EQ(result.items[1].key, "late");
    EXPECT_EQ(result.items[1].n, 2);
    EXPECT_EQ(result.items[1].status, "VERIFY");

    // The totals were made before the off-sheet check turned "late" to VERIFY.
    auto curb = std::find_if(result.totals.begin(), result.totals.end(),
                             [](const CategoryTotal& t) { return t.category == "curb"; });
    ASSERT_NE(curb, result.totals.end());
    EXPECT_EQ(curb->verify, 0);
    // 100 LF from "early" and 12 LF from "late": an item that ends as VERIFY still counts in the
    // total.
    EXPECT_EQ(curb->display, "112 LF");
    // The truth record is counted after the off-sheet check, so "late" shows up here though the
    // curb total has no item to verify.
    EXPECT_EQ(result.truth.verify, 1);
    EXPECT_EQ(result.truth.offSheet, 1);
    EXPECT_EQ(result.truth.sheetsWithNoItems, (std::vector<std::string>{"Page 2"}));

    EXPECT_EQ(result.conflicts.size(), 1u);
    EXPECT_EQ(result.areas.size(), 1u);
    ASSERT_EQ(result.notes.size(), 3u);
    EXPECT_EQ(result.notes[0], run.detected.notes[0]);
    EXPECT_EQ(result.notes[2], "1 sheet had no readable sheet number; listed by page.");

    EXPECT_EQ(result.startedAt, "2025-12-06T05:46:40.000Z");
    // The clock returns 1234 ms after the start, which moves 40.000 seconds to 41.234.
    EXPECT_EQ(result.finishedAt, "2025-12-06T05:46:41.234Z");
    EXPECT_EQ(result.elapsedMs, 1234);
}

TEST(AssembleResult, NameGivenByTheUserIsKept) {
    RunRecords run = sampleRun();
    TakeoffResult result = assembleResult(run.pages, run.sheets, run.detected, run.conflicts,
                                          {"my bid_set (1)", "x.pdf", 1}, 0, [] { return 5; });
    // Underscore, lower case and the "(1)" all survive: a given name is not cleaned up, nor
    // replaced by the one on the sheets.
    EXPECT_EQ(result.planSet.name, "my bid_set (1)");
}

TEST(AssembleResult, EndTimeIsReadOnceAndNeverBeforeTheStart) {
    RunRecords run = sampleRun();
    int reads = 0;
    // A clock set back during the run: the end is the start, so the times still agree.
    TakeoffResult result = assembleResult(run.pages, run.sheets, run.detected, run.conflicts,
                                          {"", "x.pdf", 1}, 1765000005000, [&] {
                                              // finishedAt and elapsedMs must come from the same
                                              // reading; with two readings they could disagree.
                                              ++reads;
                                              return std::int64_t{1765000001000};
                                          });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(result.finishedAt, result.startedAt);
    // The clock reads 4000 ms before the start, so a plain subtraction would give -4000.
    EXPECT_EQ(result.elapsedMs, 0);
}

TEST(Progress, TextsOfEveryPhase) {
    struct Case {
        ProgressRecord record;
        const char* phase;
        const char* message;
        std::optional<int> pages;
        std::optional<int> page;
    };
    // Sizes are in millions of bytes with one decimal: 2460000 is 2.46 and shows as 2.5, while
    // 312049999 lies just below 312.05 and shows as 312.0. Empty braces mean that the field must
    // be unset, not zero.
    const Case cases[] = {
        {openingProgress("Site.pdf", 2460000), "open", "Opening Site.pdf (2.5 MB)", {}, {}},
        {openingProgress("Big.pdf", 312049999), "open", "Opening Big.pdf (312.0 MB)", {}, {}},
        {openedProgress(12), "open", "Opened 12 sheets", 12, {}},
        {readingProgress(3, 12), "read", "Reading sheet 3 of 12", 12, 3},
        {indexingProgress(12), "index", "Indexing title blocks", 12, {}},
        {itemsProgress(12), "items", "Finding tags, schedules and call-outs", 12, {}},
        {conflictsProgress(12),
         "conflicts",
         "Checking every sheet against every other sheet",
         12,
         {}},
        {doneProgress(12), "done", "Done", 12, {}},
        {siteProgress(), "site", "Building the site from the grading contours", {}, {}},
        {overlayProgress(), "overlay", "Marking up your sheets", {}, {}},
        {overlaySheetProgress(2, 12), "overlay", "Marking up sheet 2 of 12", 12, 2},
    };
    for (const Case& c : cases) {
        // All rows share the same four checks, so the message is what tells which row failed.
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.record.phase, c.phase);
        EXPECT_EQ(c.record.message, c.message);
        EXPECT_EQ(c.record.pages, c.pages);
        EXPECT_EQ(c.record.page, c.page);
    }
}

} // namespace
} // namespace tessary
