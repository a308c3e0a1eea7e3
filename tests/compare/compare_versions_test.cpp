// compareVersions on small hand-made results: how sheets, items and conflicts pair up, and the
// one sentence that sums the comparison up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/comparison.hpp"

using namespace tessary;

namespace {

// The print argument becomes the fingerprint that tells an unchanged sheet from a revised one.
// Passing std::nullopt gives a sheet without one, which the comparison reports as unchecked.
Sheet sheet(int page, std::string number, std::string title, std::optional<std::string> print) {
    Sheet s;
    s.page = page;
    s.number = std::move(number);
    s.title = std::move(title);
    // Tests s.number because the parameter has already been moved from. Pages are zero-based, so a
    // numberless sheet on page 1 is labelled "Page 2".
    s.label = s.number.empty() ? "Page " + std::to_string(page + 1) : s.number;
    s.fingerprint = std::move(print);
    return s;
}

TakeoffResult withSheets(std::vector<Sheet> sheets) {
    TakeoffResult r;
    r.sheets = std::move(sheets);
    return r;
}

// "{label before}>{label after}:{change}" per sheet, in the comparison's order.
std::vector<std::string> sheetLines(const Comparison& c) {
    std::vector<std::string> out;
    // A missing side contributes an empty label, so an added sheet reads ">C0.3:added" and a
    // removed one "C0.2>:removed".
    for (const SheetChange& s : c.sheets)
        out.push_back((s.before ? s.before->label : "") + ">" + (s.after ? s.after->label : "") +
                      ":" + s.change);
    return out;
}

Item item(int n, std::string category, std::string mark, std::string description, double quantity,
          std::string unit = "EA", bool known = true) {
    Item i;
    i.n = n;
    // Has to run before the moves below, since it reads mark and description. An unmarked item
    // gets a key such as "K:Silt fence", so the same description gives the same key in both
    // versions.
    i.key = mark.empty() ? "K:" + description : mark;
    i.category = std::move(category);
    i.mark = std::move(mark);
    i.description = std::move(description);
    i.quantity = quantity;
    i.unit = std::move(unit);
    i.quantityKnown = known;
    Location loc;
    loc.sheet = "C1.0";
    // The item number doubles as the page, so an item numbered differently in the two versions
    // shows which version a location came from.
    loc.page = n;
    i.locs = {loc};
    return i;
}

// Flattens a change to one comparable line, naming an unmarked item by its description and
// printing "-" for an absent side. The cast to int drops fractions, so items compared this way
// need whole quantities.
std::string itemLine(const ItemChange& c) {
    const auto side = [](const std::optional<ItemSide>& s) {
        if (!s) return std::string("-");
        // An unknown quantity prints "?" whatever number the field holds: Silt fence with 0 and
        // known set to false reads "? LF", not "0 LF".
        return (s->quantityKnown ? std::to_string(static_cast<int>(s->quantity)) : "?") + " " +
               s->unit;
    };
    return c.change + " " + c.category + "/" + (c.mark.empty() ? c.description : c.mark) + " " +
           side(c.before) + " -> " + side(c.after);
}

// Each reading is used as both value and display text and has no locations, so conflicts built
// here can differ only in id, attribute, subject and readings.
Conflict conflict(std::string id, std::string attribute, std::string subject,
                  std::vector<std::string> values) {
    Conflict c;
    c.id = std::move(id);
    c.kind = "cross-sheet";
    c.attribute = std::move(attribute);
    c.subject = std::move(subject);
    // Reads the members because both parameters were moved from above.
    c.headline = c.attribute + " for " + c.subject;
    for (std::string& v : values)
        c.values.push_back({v, v, {}});
    return c;
}

} // namespace

// Each case gives two sheet sets and the expected pairs. Equal fingerprints mean unchanged,
// different ones revised, and one missing on either side unchecked. Pairs follow the page order of
// the newer set, and sheets found only in the older set come after them.
TEST(CompareSheets, PairByNumberThenTitleThenLabel) {
    struct Case {
        const char* name;
        std::vector<Sheet> before, after;
        std::vector<std::string> want;
    };
    // In the renumbering case C2.0 and C2.01 differ as numbers, but the shared title GRADING pairs
    // them, and the equal fingerprint "b" makes the pair unchanged rather than one sheet added and
    // one removed.
    const std::vector<Case> cases = {
        {"same words, same sheet",
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", "b")},
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", "c")},
         {"C1.0>C1.0:unchanged", "C2.0>C2.0:revised"}},
        {"moved pages still pair by number",
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", "b")},
         {sheet(0, "C2.0", "GRADING", "b"), sheet(1, "C1.0", "SITE PLAN", "a")},
         {"C2.0>C2.0:unchanged", "C1.0>C1.0:unchanged"}},
        {"added and removed; the removed come last",
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C0.2", "AERIAL", "x"),
          sheet(2, "C2.0", "GRADING", "b")},
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C0.3", "NARRATIVE", "y"),
          sheet(2, "C2.0", "GRADING", "b")},
         {"C1.0>C1.0:unchanged", ">C0.3:added", "C2.0>C2.0:unchanged", "C0.2>:removed"}},
        {"a renumbered sheet keeps its title",
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", "b")},
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.01", "GRADING", "b")},
         {"C1.0>C1.0:unchanged", "C2.0>C2.01:unchanged"}},
        {"no fingerprint on either side cannot be checked",
         {sheet(0, "C1.0", "SITE PLAN", std::nullopt), sheet(1, "C2.0", "GRADING", "b")},
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", std::nullopt)},
         {"C1.0>C1.0:unchecked", "C2.0>C2.0:unchecked"}},
        {"sheets without number or title pair by label",
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "", "", std::nullopt)},
         {sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "", "", std::nullopt)},
         {"C1.0>C1.0:unchanged", "Page 2>Page 2:unchecked"}},
        {"a set of unreadable scans pairs page by page",
         {sheet(0, "", "", std::nullopt), sheet(1, "", "", std::nullopt)},
         {sheet(0, "", "", std::nullopt), sheet(1, "", "", std::nullopt)},
         {"Page 1>Page 1:unchecked", "Page 2>Page 2:unchecked"}},
        {"a repeated number pairs in page order",
         {sheet(0, "A-1", "PLAN", "a"), sheet(1, "A-1", "PLAN", "b")},
         {sheet(0, "A-1", "PLAN", "a"), sheet(1, "A-1", "PLAN", "c")},
         {"A-1>A-1:unchanged", "A-1>A-1:revised"}},
    };
    for (const Case& c : cases) {
        const Comparison got = compareVersions(withSheets(c.before), withSheets(c.after));
        EXPECT_EQ(sheetLines(got), c.want) << c.name;
        // Also holds for the set of unreadable scans, where the page labels alone are enough to
        // match the sheets.
        EXPECT_NE(got.verdict, "different") << c.name;
    }
}

// The older sheet has no fingerprint, so nothing can be said about its content. It must be
// reported in the counts and a note without turning the verdict into a change.
TEST(CompareSheets, UncheckedSheetsAreNamedInANoteAndAreNoChange) {
    const Comparison c = compareVersions(withSheets({sheet(0, "C1.0", "SITE PLAN", std::nullopt)}),
                                         withSheets({sheet(0, "C1.0", "SITE PLAN", "a")}));
    EXPECT_EQ(c.verdict, "none");
    EXPECT_EQ(c.headline, "No changes");
    EXPECT_EQ(c.counts.sheetsUnchecked, 1);
    ASSERT_EQ(c.notes.size(), 1u);
    // Looks for the start and the end of the note separately, which leaves the wording between
    // them free to change.
    EXPECT_NE(c.notes[0].find("1 sheet was not checked for revisions"), std::string::npos)
        << c.notes[0];
    EXPECT_TRUE(c.notes[0].ends_with(": C1.0.")) << c.notes[0];
}

// The first two sheets carry the fingerprints "a" and "b" in both sets but share no number or
// title, so an equal fingerprint alone must not pair sheets.
TEST(CompareSheets, UnrelatedSetsSayTheyLookLikeDifferentProjects) {
    const TakeoffResult a =
        withSheets({sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C2.0", "GRADING", "b"),
                    sheet(2, "", "", std::nullopt)});
    const TakeoffResult b =
        withSheets({sheet(0, "A-101", "FLOOR PLAN", "a"), sheet(1, "A-201", "ELEVATIONS", "b"),
                    sheet(2, "", "", std::nullopt)});
    const Comparison c = compareVersions(a, b);
    EXPECT_EQ(c.verdict, "different");
    EXPECT_EQ(c.headline, "These look like different projects: 0 of 3 sheets match");
    EXPECT_EQ(c.matchedSheets, 0);
    // Both sets have a numberless third page labelled "Page 3". Labels like that do pair in the
    // table above, but here no numbered sheet matches, so the third pages count as one added and
    // one removed.
    EXPECT_EQ(c.counts.sheetsAdded, 3) << "not even the numberless pages pair up";
    EXPECT_EQ(c.counts.sheetsRemoved, 3);
}

// Item numbers and list positions differ between the versions, so pairing cannot rest on either.
// CB-1 moves from 3 to 1 with the same quantity and unit and must not appear in the result.
TEST(CompareItems, CountsThatMovedNewAndGoneWithBothValues) {
    TakeoffResult before, after;
    before.items = {item(1, "signs", "R7-8", "Sign", 4),
                    item(2, "drainage", "MES-2", "End section", 2),
                    item(3, "drainage", "CB-1", "Inlet", 1),
                    item(4, "pipe", "", "18\" RCP", 376, "LF"),
                    item(5, "erosion", "", "Silt fence", 1260, "LF"),
                    item(6, "reference", "B-1", "Boring", 1)};
    // The pipe keeps its quantity of 376 but goes from LF to SY, and the silt fence loses its
    // known quantity. Both have to count as changed.
    after.items = {item(1, "drainage", "CB-1", "Inlet", 1),
                   item(2, "drainage", "MES-2", "End section", 1),
                   item(3, "drainage", "CB-8", "Inlet", 1),
                   item(4, "pipe", "", "18\" RCP", 376, "SY"),
                   item(5, "erosion", "", "Silt fence", 0, "LF", false),
                   item(6, "signs", "R7-8", "Sign", 6)};
    std::vector<std::string> got;
    for (const ItemChange& c : compareVersions(before, after).items)
        got.push_back(itemLine(c));
    // The order is that of neither input: the older list starts with signs and the newer one has
    // erosion before signs, yet the result runs drainage, pipe, signs, erosion, reference.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "changed drainage/MES-2 2 EA -> 1 EA",
                       "new drainage/CB-8 - -> 1 EA",
                       "changed pipe/18\" RCP 376 LF -> 376 SY",
                       "changed signs/R7-8 4 EA -> 6 EA",
                       "changed erosion/Silt fence 1260 LF -> ? LF",
                       "gone reference/B-1 1 EA -> -",
                   }));
}

// R7-8 is item 3 in the older version and item 5 in the newer, and its pages are the same numbers,
// so swapped sides would show at once.
TEST(CompareItems, AChangeLinksToItsSpotInEachVersion) {
    TakeoffResult before, after;
    before.items = {item(3, "signs", "R7-8", "Sign", 4), item(7, "reference", "B-1", "Boring", 1)};
    after.items = {item(5, "signs", "R7-8", "Sign", 6)};
    const Comparison c = compareVersions(before, after);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_EQ(c.items[0].after->n, 5);
    EXPECT_EQ(c.items[0].after->loc.page, 5);
    EXPECT_EQ(c.items[0].before->loc.page, 3);
    EXPECT_FALSE(c.items[1].after) << "a gone item has only its older spot";
    EXPECT_EQ(c.items[1].before->loc.page, 7);
}

// Ids are handed out afresh in each version: the rear setback is C-02 before and C-01 after, and
// still has to be found as the same open conflict.
TEST(CompareConflicts, PairedByWhatDisagreesAndItsReadingsNotById) {
    TakeoffResult before, after;
    before.conflicts = {conflict("C-01", "Parcel number", "", {"4417", "4471"}),
                        conflict("C-02", "Rear setback", "", {"20", "25"}),
                        conflict("C-03", "Normal water level", "Pond 1", {"110.50", "110.00"})};
    // The setback's readings are given in reverse, so their order must not matter. Pond 1 keeps
    // 110.50 but trades 110.00 for 110.25, and that one different reading makes it a new conflict
    // while the old one is resolved.
    after.conflicts = {conflict("C-01", "Rear setback", "", {"25", "20"}),
                       conflict("C-02", "Normal water level", "Pond 1", {"110.50", "110.25"})};
    std::vector<std::string> got;
    for (const ConflictChange& c : compareVersions(before, after).conflicts)
        got.push_back(c.change + " " + c.attribute + " " + (c.before ? c.before->id : "-") + ">" +
                      (c.after ? c.after->id : "-"));
    // New conflicts come first, then the resolved ones, then those still open.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "new Normal water level ->C-02", "resolved Parcel number C-01>-",
                       "resolved Normal water level C-03>-", "open Rear setback C-02>C-01"}));
}

// One sheet, item or conflict stands for each phrase expected in the headline. C0.2 and C0.3 share
// neither number nor title, so they give one sheet added and one removed instead of a pair.
TEST(CompareVersions, HeadlineCountsEveryKindOfChange) {
    TakeoffResult before =
        withSheets({sheet(0, "C1.0", "SITE PLAN", "a"), sheet(1, "C0.2", "AERIAL", "x")});
    TakeoffResult after =
        withSheets({sheet(0, "C1.0", "SITE PLAN", "b"), sheet(1, "C0.3", "NARRATIVE", "y")});
    before.items = {item(1, "signs", "R7-8", "Sign", 4)};
    after.items = {item(1, "signs", "R7-8", "Sign", 6), item(2, "signs", "R1-2", "Sign", 1)};
    before.conflicts = {conflict("C-01", "Parcel number", "", {"4417", "4471"})};
    const Comparison c = compareVersions(before, after);
    EXPECT_EQ(c.verdict, "changes");
    // No item is gone and no conflict is new here, and the sentence has no phrase for either.
    EXPECT_EQ(c.headline, "1 sheet added, 1 sheet removed, 1 sheet revised, 1 count changed, "
                          "1 new item, 1 conflict resolved");
}

TEST(CompareVersions, TotalsBeforeAndAfterInCategoryOrder) {
    TakeoffResult before, after;
    CategoryTotal signs{"signs", "Signs", "EA", 1, 0, 0, {}, "6 EA", false};
    CategoryTotal drainage{"drainage", "Drainage structures", "EA", 1, 0, 0, {}, "16 EA", false};
    before.totals = {drainage, signs};
    // before.totals already holds its own copy with "6 EA", so this changes the newer side alone.
    signs.display = "8 EA";
    after.totals = {signs, drainage};
    const Comparison c = compareVersions(before, after);
    ASSERT_EQ(c.totals.size(), 2u);
    // The newer list has signs first, so the expected order does not come from there.
    EXPECT_EQ(c.totals[0].category, "drainage");
    EXPECT_FALSE(c.totals[0].changed);
    EXPECT_EQ(c.totals[1].before, "6 EA");
    EXPECT_EQ(c.totals[1].after, "8 EA");
    EXPECT_TRUE(c.totals[1].changed);
}
