// A whole analysis of generated sheets drawn the way real sets draw their openings: a ruled
// window schedule on a turned sheet, a plan that tags its windows inside shapes with marks no
// tag rule knows, and a window schedule keyed by room number beside a plan of labelled rooms.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/analyze_plan_set.hpp"
#include "drawn_count_sheets.hpp"

namespace tessary {
namespace {

struct DrawnCountsRun {
    planset::DrawnCountsTruth truth;
    TakeoffResult result;
};

const DrawnCountsRun& drawnCountsRun() {
    static const DrawnCountsRun run = [] {
        planset::PdfBuilder builder;
        DrawnCountsRun r;
        r.truth = planset::addDrawnCountSheets(builder);
        auto bytes = std::make_shared<const std::vector<unsigned char>>(builder.build());
        r.result = analyzePlanSet(bytes, {"", "counts.pdf", 1}, {}, 1).result;
        return r;
    }();
    return run;
}

const Item* itemWithKey(const TakeoffResult& result, const std::string& key) {
    auto it = std::find_if(result.items.begin(), result.items.end(),
                           [&](const Item& i) { return i.key == key; });
    return it == result.items.end() ? nullptr : &*it;
}

bool neverPlaced(const TakeoffResult& result, const std::string& mark) {
    return std::any_of(result.conflicts.begin(), result.conflicts.end(), [&](const Conflict& c) {
        return c.kind == "not-on-plans" && c.subject == mark;
    });
}

TEST(DrawnCounts, EveryRowOfTheTurnedRuledScheduleBecomesAnItemToVerify) {
    const DrawnCountsRun& run = drawnCountsRun();
    for (const auto& row : run.truth.turnedSchedule) {
        SCOPED_TRACE(row.mark);
        const Item* item = itemWithKey(run.result, row.mark);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->category, "window");
        EXPECT_EQ(item->status, "VERIFY");
        EXPECT_NE(item->reason.find("read from the schedule's table; check the count"),
                  std::string::npos)
            << item->reason;
    }
}

TEST(DrawnCounts, MarksInsideShapesAreCountedAndAMarkWithoutOneIsNot) {
    const DrawnCountsRun& run = drawnCountsRun();
    for (const auto& tag : run.truth.shapedTags) {
        SCOPED_TRACE(tag.mark);
        const Item* item = itemWithKey(run.result, tag.mark);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->quantity, tag.count);
        EXPECT_EQ(item->sheets, std::vector<std::string>{"A-101"});
        EXPECT_NE(item->reason.find("drawn inside a tag shape"), std::string::npos)
            << item->reason;
        EXPECT_FALSE(neverPlaced(run.result, tag.mark));
    }
    // The mark written beside its window with no shape stays unplaced, as it is; the keynote
    // number in a hexagon is no window.
    EXPECT_TRUE(neverPlaced(run.result, run.truth.untaggedMark));
    EXPECT_EQ(itemWithKey(run.result, "12"), nullptr);
}

TEST(DrawnCounts, ARoomKeyedScheduleRaisesNoUnplacedConflictAndSaysWhy) {
    const DrawnCountsRun& run = drawnCountsRun();
    for (const std::string& room : run.truth.roomKeys) {
        SCOPED_TRACE(room);
        EXPECT_FALSE(neverPlaced(run.result, room));
    }
    const auto& notes = run.result.notes;
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "The window schedule is keyed by room; its rows were not matched to tags."),
              notes.end());
}

} // namespace
} // namespace tessary
