/*
 * Checks how orderConflicts() merges three lists of conflicts, sorts them and numbers them.
 * conflict() builds entries with only a headline, a severity and pages, and headlines() reduces
 * the result to names that can be compared in one step.
 */
#include <gtest/gtest.h>

#include "conflicts/conflicts.hpp"

namespace tessary {
namespace {

Conflict conflict(const char* headline, const char* severity, std::vector<int> pages) {
    Conflict c;
    c.headline = headline;
    c.severity = severity;
    ConflictValue value;
    for (int page : pages) {
        Location loc;
        loc.page = page;
        value.locs.push_back(loc);
    }
    c.values.push_back(value);
    return c;
}

std::vector<std::string> headlines(const std::vector<Conflict>& conflicts) {
    std::vector<std::string> out;
    for (const Conflict& c : conflicts)
        out.push_back(c.headline);
    return out;
}

TEST(OrderConflicts, HighFirstThenByFirstPageThenListOrder) {
    // Pages 9 and 4 sort as 4 and tie with the scale conflict, which follows because its list
    // comes second. A high conflict without locations goes after the high ones with pages, yet
    // before the medium one on page 1.
    std::vector<Conflict> ordered = orderConflicts(
        {conflict("medium on page 1", "medium", {1}),
         conflict("high on pages 9 and 4", "high", {9, 4})},
        {conflict("scale on page 4", "high", {4})},
        {conflict("schedule on page 9", "high", {9}), conflict("no locations", "high", {}),
         conflict("schedule on page 2", "high", {7, 2})});
    EXPECT_EQ(
        headlines(ordered),
        (std::vector<std::string>{"schedule on page 2", "high on pages 9 and 4", "scale on page 4",
                                  "schedule on page 9", "no locations", "medium on page 1"}));
    EXPECT_EQ(ordered.front().id, "C-01");
    EXPECT_EQ(ordered.back().id, "C-06");
}

TEST(OrderConflicts, IdsKeepAtLeastTwoDigitsAndNeverCut) {
    std::vector<Conflict> many;
    // 101 entries take the number past two digits: index 98 is C-99 and index 99 is C-100.
    for (int i = 0; i < 101; ++i)
        many.push_back(conflict("c", "high", {i}));
    std::vector<Conflict> ordered = orderConflicts({}, {}, many);
    ASSERT_EQ(ordered.size(), 101u);
    EXPECT_EQ(ordered[0].id, "C-01");
    EXPECT_EQ(ordered[8].id, "C-09");
    EXPECT_EQ(ordered[9].id, "C-10");
    EXPECT_EQ(ordered[98].id, "C-99");
    EXPECT_EQ(ordered[99].id, "C-100");
    EXPECT_EQ(ordered[100].id, "C-101");
}

} // namespace
} // namespace tessary
