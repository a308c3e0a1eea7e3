#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "page/line_list.hpp"

namespace tessary {
namespace {

// Sizes on both sides of the in-place storage, including a list that grew more than once.
const std::vector<int> kSizes = {0, 1, 4, 5, 9, 33};

std::vector<int> counting(int n, int from) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(from + i);
    return out;
}

LineList listOf(const std::vector<int>& indices) {
    LineList list;
    for (int i : indices)
        list.push_back(i);
    return list;
}

TEST(LineList, KeepsEveryIndexInOrderAsItGrows) {
    for (int n : kSizes) {
        std::vector<int> expected = counting(n, 7);
        LineList list = listOf(expected);
        EXPECT_EQ(list.size(), expected.size()) << n;
        EXPECT_EQ(list.empty(), n == 0) << n;
        EXPECT_TRUE(list == expected) << n;
        if (n > 0) {
            EXPECT_EQ(list.front(), 7) << n;
            EXPECT_EQ(list[static_cast<std::size_t>(n - 1)], 7 + n - 1) << n;
        }
    }
}

// Every pairing of in-place and heap lists through copy, move and both assignments; the
// sanitizer build catches a leak, a double free or a read of freed storage.
TEST(LineList, CopiesMovesAndAssignsBetweenAnySizes) {
    for (int from : kSizes) {
        std::vector<int> source = counting(from, 100);
        LineList copied(listOf(source));
        EXPECT_TRUE(copied == source) << from;

        LineList original = listOf(source);
        LineList moved(std::move(original));
        EXPECT_TRUE(moved == source) << from;
        original.push_back(1);
        EXPECT_TRUE(original == std::vector<int>{1}) << "moved-from list is reusable, " << from;

        for (int to : kSizes) {
            LineList assigned = listOf(counting(to, 500));
            const LineList sourceList = listOf(source);
            assigned = sourceList;
            EXPECT_TRUE(assigned == source) << from << " over " << to;
            assigned.push_back(-1);
            EXPECT_TRUE(sourceList == source) << "copy is independent, " << from << " over " << to;

            LineList moveAssigned = listOf(counting(to, 500));
            moveAssigned = listOf(source);
            EXPECT_TRUE(moveAssigned == source) << from << " over " << to;
        }

        LineList self = listOf(source);
        LineList& alias = self;
        self = alias;
        self = std::move(alias);
        EXPECT_TRUE(self == source) << "self-assignment, " << from;
    }
}

} // namespace
} // namespace tessary
