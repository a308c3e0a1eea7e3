// The example set against its first addendum, both made by the plan-set generator and analysed
// end to end: the comparison finds exactly what the addendum changed, nothing between a set and
// itself, and says so plainly when the second set is another project altogether.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/analyze_plan_set.hpp"
#include "compare/comparison.hpp"
#include "dense_set.hpp"
#include "plan_set.hpp"

using namespace tessary;

namespace {

// Builds plan sets in memory, analyses them in full and compares the results, with no files or
// processes involved. analyse turns a generated PDF into a TakeoffResult; example and addendum
// keep theirs for the tests to share, and compareVersions takes an older and a newer one. The
// expected values are exact, so a change to the plan-set generator or to the analysis can move
// them as well as a change to the comparison.
TakeoffResult analyse(planset::PdfBuilder pdf, const std::string& fileName) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(pdf.build());
    const PlanSetInfo info{"", fileName, static_cast<std::int64_t>(bytes->size())};
    return analyzePlanSet(bytes, info).result;
}

// The static is filled on the first call and kept until the program ends, so the costly analysis
// runs once and the returned reference stays valid across tests.
const TakeoffResult& example() {
    static const TakeoffResult r =
        analyse(planset::example::buildExampleSet(), "Lakeside-LotF.pdf");
    return r;
}

// Uses the same file name as the example, so the name offers nothing to tell the two versions
// apart.
const TakeoffResult& addendum() {
    static const TakeoffResult r =
        analyse(planset::example::buildAddendumSet(), "Lakeside-LotF.pdf");
    return r;
}

std::map<std::string, std::set<std::string>> sheetsByChange(const Comparison& c) {
    std::map<std::string, std::set<std::string>> out;
    // The newer label wins when a sheet has one; a removed sheet has no after, so its before is
    // read. A change with neither would dereference nothing.
    for (const SheetChange& s : c.sheets)
        out[s.change].insert(s.after ? s.after->label : s.before->label);
    return out;
}

} // namespace

TEST(AddendumCompare, FindsExactlyTheSheetsTheAddendumChanged) {
    const Comparison c = compareVersions(example(), addendum());
    const auto sheets = sheetsByChange(c);
    // at() throws for a kind of change that did not occur, so a missing group fails the test
    // instead of reading as an empty set.
    EXPECT_EQ(sheets.at("added"), (std::set<std::string>{"C0.3"}));
    EXPECT_EQ(sheets.at("removed"), (std::set<std::string>{"C0.2"}));
    EXPECT_EQ(sheets.at("revised"), (std::set<std::string>{"C2.2", "C5.0", "L-1"}));
    EXPECT_EQ(sheets.at("unchecked"), (std::set<std::string>{"Page 14"})) << "the scan";
    EXPECT_EQ(sheets.at("unchanged").size(), 9u);
    // The 13 are the 3 revised, 1 unchecked and 9 unchanged sheets; with the one removed or the
    // one added, either set has 14.
    EXPECT_EQ(c.matchedSheets, 13);
}

TEST(AddendumCompare, FindsExactlyTheCountsAndConflictsTheAddendumChanged) {
    const Comparison c = compareVersions(example(), addendum());
    std::vector<std::string> items;
    // Each item becomes one line such as "changed R7-8 4 -> 6", with "-" standing for a side where
    // the item is absent.
    for (const ItemChange& i : c.items)
        items.push_back(i.change + " " + i.mark + " " +
                        (i.before ? std::to_string(static_cast<int>(i.before->quantity)) : "-") +
                        " -> " +
                        (i.after ? std::to_string(static_cast<int>(i.after->quantity)) : "-"));
    // MES-2 was counted on the plans (1) all along: its corrected schedule row resolves the
    // conflict and moves no count.
    EXPECT_EQ(items, (std::vector<std::string>{"changed R7-8 4 -> 6"}));

    std::vector<std::string> settled;
    int open = 0;
    // Conflicts still open are just counted, while the others are spelled out, so a wrong one
    // shows by name.
    for (const ConflictChange& k : c.conflicts) {
        if (k.change == "open")
            ++open;
        else
            settled.push_back(k.change + " " + k.attribute + " " + k.subject);
    }
    // The trailing space after "Parcel number" comes from an empty subject, since that conflict
    // names no mark.
    EXPECT_EQ(settled,
              (std::vector<std::string>{"resolved Parcel number ", "resolved Quantity MES-2"}));
    EXPECT_EQ(open, 6);

    std::vector<std::string> totals;
    for (const TotalChange& t : c.totals)
        if (t.changed) totals.push_back(t.category + ": " + t.before + " -> " + t.after);
    // The two extra signs are the R7-8 signs going from 4 to 6, which carries the category from 6
    // to 8.
    EXPECT_EQ(totals, (std::vector<std::string>{"signs: 6 EA -> 8 EA"}));
    EXPECT_EQ(c.headline, "1 sheet added, 1 sheet removed, 3 sheets revised, 1 count changed, "
                          "2 conflicts resolved");
}

TEST(AddendumCompare, TheSameSetTwiceHasNoChanges) {
    const Comparison c = compareVersions(example(), example());
    EXPECT_EQ(c.verdict, "none");
    EXPECT_EQ(c.headline, "No changes");
    EXPECT_TRUE(c.items.empty());
    // Against itself a set resolves nothing, so every conflict of the example must still count as
    // open.
    EXPECT_EQ(c.counts.conflictsOpen, static_cast<int>(example().conflicts.size()));
}

TEST(AddendumCompare, AnUnrelatedSetLooksLikeADifferentProject) {
    const TakeoffResult other = analyse(planset::buildDenseSet(14), "Riverbend.pdf");
    const Comparison c = compareVersions(example(), other);
    EXPECT_EQ(c.verdict, "different");
    // No sheet of the other 14-sheet set pairs with the example, so the headline gives the match
    // count instead of listing sheets added and removed.
    EXPECT_EQ(c.headline, "These look like different projects: 0 of 14 sheets match");
}
